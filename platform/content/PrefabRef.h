#pragma once
// A setting that names a prefab file: "prefabs/Coin.json" in content, the parsed (cached) tree at
// run time. Binding parses the prefab, so a missing or broken prefab is an error of the file that
// names it, reported when that file loads.
#include <memory>
#include <string>

#include "platform/core/Fields.h"

namespace bv {

class ObjectTree;

class PrefabRef {
 public:
  PrefabRef() = default;
  PrefabRef(std::string path, std::shared_ptr<const ObjectTree> tree)
      : path_(std::move(path)), tree_(std::move(tree)) {}

  const std::string& path() const { return path_; }
  const std::shared_ptr<const ObjectTree>& tree() const { return tree_; }
  explicit operator bool() const { return tree_ != nullptr; }

  // Setting codec: a path relative to the content root, or null for none.
  static bool ReadSetting(PrefabRef& out, const nlohmann::json& j, BindContext& ctx);

 private:
  std::string path_;
  std::shared_ptr<const ObjectTree> tree_;
};

template <>
struct FieldCodec<PrefabRef> {
  static bool Read(PrefabRef& out, const nlohmann::json& j, BindContext& ctx) {
    return PrefabRef::ReadSetting(out, j, ctx);
  }
  static nlohmann::json Write(const PrefabRef& v) { return v ? nlohmann::json(v.path()) : nlohmann::json(); }
};

}  // namespace bv

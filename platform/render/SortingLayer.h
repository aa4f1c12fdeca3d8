#pragma once
// Draw layers, back to front: "Background", "Default", "Foreground", "UI". Sprites draw by layer
// first, then by their order within the layer. The list is fixed so that content names can be
// checked when it loads; add a name here when the game needs one.
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace bv {

class SortingLayer {
 public:
  constexpr SortingLayer() = default;
  // -1 when the name is not a layer.
  static int IndexOf(std::string_view name);
  static std::span<const std::string_view> Names();
  static SortingLayer Background() { return SortingLayer(0); }
  static SortingLayer Default() { return SortingLayer(1); }
  static SortingLayer Foreground() { return SortingLayer(2); }
  static SortingLayer UI() { return SortingLayer(3); }
  // False (and the layer stays as it was) for a name that is not a layer.
  bool SetName(std::string_view name);

  int index() const { return index_; }
  std::string_view name() const;
  constexpr bool operator==(const SortingLayer&) const = default;

 private:
  explicit constexpr SortingLayer(int index) : index_(index) {}
  int index_ = 1;  // "Default"
};

// A layer name; an unknown name is a content error that lists the known ones.
template <>
struct FieldCodec<SortingLayer> {
  static bool Read(SortingLayer& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const SortingLayer& v) { return std::string(v.name()); }
};

}  // namespace bv

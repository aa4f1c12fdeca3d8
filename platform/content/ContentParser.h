#pragma once
// Turns the JSON of a scene or prefab file into an ObjectTree, checking everything that does not
// need a world: the shape of every object, component type names, setting names, id uniqueness and
// the nested prefabs (through the library, which caches them and detects cycles). Setting values
// and references are checked later, when the tree is built.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/ObjectTree.h"

namespace bv {

class ContentParser {
 public:
  // Returns the nested prefab's tree, or nullptr with a message (unqualified: the parser adds the
  // file and place of the instance).
  using PrefabSource = std::function<std::shared_ptr<const ObjectTree>(const std::string& path, std::string& error)>;

  ContentParser(PrefabSource prefabs, std::vector<std::string>& errors);

  // A scene: {"layers": [...], "objects": [...]}. A prefab: one object, optionally with "layers".
  std::shared_ptr<ObjectTree> Parse(const nlohmann::json& document, std::string path, std::string display,
                                    bool isPrefab);

 private:
  void ParseObject(const nlohmann::json& j, ObjectTree::ObjectDesc& out, std::string place, bool topOfPrefab);
  void ParseComponent(const nlohmann::json& j, ObjectTree::ComponentDesc& out, const std::string& objectPlace,
                      bool isOverride);
  void ParseOverride(const nlohmann::json& j, const ObjectTree::ObjectDesc& instance, ObjectTree::OverrideDesc& out,
                     const std::string& listPlace, size_t index);
  void CheckOverrides(const std::vector<ObjectTree::ComponentDesc>& entries, const ObjectTree::ObjectDesc& target,
                      const std::string& what);
  bool ParseVector(const nlohmann::json& j, Vector3& out, float defaultZ, bool allowScalar, const std::string& place,
                   const char* key);
  void ParseLayers(const nlohmann::json& j, ObjectTree& tree);
  void Error(const std::string& place, const std::string& message);

  PrefabSource prefabs_;
  std::vector<std::string>& errors_;
  const ObjectTree* tree_ = nullptr;
  std::vector<std::string> ids_;
};

}  // namespace bv

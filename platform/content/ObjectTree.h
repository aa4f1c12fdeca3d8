#pragma once
// The parsed form of one scene or prefab file: object descriptions with their component types
// already looked up and their settings kept as JSON, to be bound when the tree is built. Parsed
// once (prefabs are cached by ContentLibrary); building never changes it, so one tree serves any
// number of copies.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace bv {

struct TypeInfo;

class ObjectTree {
 public:
  struct ComponentDesc {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    nlohmann::json settings = nlohmann::json::object();  // setting name -> value, names checked
    std::string place;                                   // "objects/Player/components/Mover"
  };

  // Settings written on a prefab instance for an object below its root: path follows object
  // names from the root ("Buttons/Resume", the first child of each name), through nested
  // instances too; the components override that object's components as an instance's own
  // entries override its root's.
  struct OverrideDesc {
    std::string path;
    std::vector<ComponentDesc> components;
    std::string place;  // "objects/UI/PausePanel/overrides/Buttons/Resume"
  };

  struct ObjectDesc {
    std::string id;  // empty when the file gives none
    std::optional<std::string> name, tag, layer;
    std::optional<bool> active;
    std::optional<Vector3> position, rotation, scale;  // local; rotation in Euler degrees
    // A plain object: its components. A prefab instance: overrides of the prefab root's
    // components (matched by type, in order).
    std::vector<ComponentDesc> components;
    std::vector<OverrideDesc> overrides;  // a prefab instance only
    std::vector<ObjectDesc> children;
    std::shared_ptr<const ObjectTree> prefab;  // set for a prefab instance
    std::string prefabPath;
    std::string place;  // "objects/Player/Sprite"
  };

  std::string path;     // relative to the content root: "prefabs/Coin.json"
  std::string display;  // as errors name it: "content/prefabs/Coin.json"
  bool isPrefab = false;
  std::vector<std::string> layers;  // declared by the file, defined in the world when it builds
  std::vector<ObjectDesc> roots;    // a prefab has exactly one
};

}  // namespace bv

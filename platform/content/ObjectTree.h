#pragma once
// The parsed form of one scene or prefab file: object descriptions with their component types and
// setting fields already looked up and the settings' values kept as JSON, to be bound when the
// tree is built. Parsed
// once (prefabs are cached by ContentLibrary); building never changes it, so one tree serves any
// number of copies.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace bv {

struct FieldInfo;
struct TypeInfo;

class ObjectTree {
 public:
  // One setting of a component, with its field looked up once when the file is read: a tree is
  // built many times, and a level binds thousands of settings.
  struct Setting {
    std::string name;
    const FieldInfo* field = nullptr;
    nlohmann::json value;
  };

  struct ComponentDesc {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<Setting> settings;  // by name, the order they bind in; only known names
    std::string place;              // "objects/Player/components/Mover"

    // Adds the setting, or replaces the value of the one of that name.
    void Set(std::string name, const FieldInfo& field, nlohmann::json value) {
      auto it = std::lower_bound(settings.begin(), settings.end(), name,
                                 [](const Setting& s, const std::string& n) { return s.name < n; });
      if (it != settings.end() && it->name == name)
        it->value = std::move(value);
      else
        settings.insert(it, Setting{std::move(name), &field, std::move(value)});
    }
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

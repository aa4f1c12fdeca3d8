/*
 * Walks a scene or prefab document and fills an ObjectTree, adding problems to the caller's error
 * list instead of stopping at the first one. Parse sets up the state of one document (the current
 * tree and the ids seen), then ParseObject recurses through children and hands component entries
 * to ParseComponent. On a prefab instance, component entries and overrides are also matched
 * against the nested prefab's tree, which is therefore fetched before them. The free functions
 * work out what an instance will contain once built, without building it.
 */
#include "platform/content/ContentParser.h"

#include <algorithm>
#include <string_view>

#include "platform/core/JsonInput.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WorldLimits.h"

namespace bv {
namespace {

// ParseObject reports a key that is not listed here as unknown, so a key it starts to read must be
// added here too.
const char* const kObjectKeys[] = {"id",       "name",  "active",     "tag",      "layer",  "position",
                                   "rotation", "scale", "components", "children", "prefab", "overrides"};
const char* const kComponentKeys[] = {"type", "enabled", "settings"};
const char* const kOverrideKeys[] = {"path", "components"};

bool Known(const std::string& key, const char* const* keys, size_t n) {
  return std::any_of(keys, keys + n, [&](const char* k) { return key == k; });
}

// The component types on the root object a description makes, in order; a prefab instance's
// root has its prefab's root components.
void RootTypes(const ObjectTree::ObjectDesc& d, std::vector<const TypeInfo*>& out) {
  // Component entries on an instance are overrides, not additions, so they are left out and the
  // prefab's root is asked instead, down through nested prefabs. A prefab without roots gives no
  // types.
  if (d.prefab) {
    if (!d.prefab->roots.empty()) RootTypes(d.prefab->roots.front(), out);
    return;
  }
  for (auto& c : d.components) out.push_back(c.type);
}

// The name of the object a description makes.
std::string_view MadeName(const ObjectTree::ObjectDesc& d) {
  // A name written on the instance wins over the one its prefab root would give. The returned view
  // points into the description or its prefab, so it must not outlive them.
  if (d.name) return *d.name;
  if (d.prefab && !d.prefab->roots.empty()) return MadeName(d.prefab->roots.front());
  return "Object";
}

// The first child named name of the object d makes, in the order they are made: a prefab
// instance's prefab children, then (with ownChildren) the children written on the instance. This
// must agree with SceneObject::Find on the built tree.
const ObjectTree::ObjectDesc* ChildNamed(const ObjectTree::ObjectDesc& d, std::string_view name, bool ownChildren) {
  // The recursion passes true because children written on the prefab's own root, which may itself
  // be an instance, belong to what the prefab makes.
  if (d.prefab && !d.prefab->roots.empty())
    if (const auto* found = ChildNamed(d.prefab->roots.front(), name, true)) return found;
  if (ownChildren)
    for (const auto& c : d.children)
      if (MadeName(c) == name) return &c;
  return nullptr;
}

// The object at path below the prefab an instance makes (not its own added children).
const ObjectTree::ObjectDesc* FindInPrefab(const ObjectTree::ObjectDesc& instance, std::string_view path) {
  // For the path 'Arm/Hand', 'Arm' is looked up among the prefab's children only, then 'Hand'
  // among all children of the result. Each step takes the first match and does not go back to try
  // a second 'Arm'.
  const ObjectTree::ObjectDesc* cur = &instance;
  bool ownChildren = false;
  while (cur) {
    size_t slash = path.find('/');
    cur = ChildNamed(*cur, path.substr(0, slash), ownChildren);
    if (slash == std::string_view::npos) return cur;
    path.remove_prefix(slash + 1);
    ownChildren = true;
  }
  return nullptr;
}

}  // namespace

// The error list is held by reference and must outlive the parser.
ContentParser::ContentParser(PrefabSource prefabs, std::vector<std::string>& errors)
    : prefabs_(std::move(prefabs)), errors_(errors) {}

// Builds a line such as 'display: objects/Player/tag: expected a string, found number'. It reads
// tree_, so it can be called only while Parse is running.
void ContentParser::Error(const std::string& place, const std::string& message) {
  std::string line = tree_->display + ": ";
  if (!place.empty()) line += place + ": ";
  errors_.push_back(line + message);
}

std::shared_ptr<ObjectTree> ContentParser::Parse(const nlohmann::json& document, std::string path, std::string display,
                                                 bool isPrefab) {
  auto tree = std::make_shared<ObjectTree>();
  tree->path = std::move(path);
  tree->display = std::move(display);
  tree->isPrefab = isPrefab;
  tree_ = tree.get();
  ids_.clear();
  // The list may already hold messages from earlier work, so success is judged by whether it grew.
  const size_t errorsBefore = errors_.size();

  if (!document.is_object()) {
    Error("", std::string("expected an object at the top, found ") + document.type_name());
    return nullptr;
  }
  if (auto layers = document.find("layers"); layers != document.end()) ParseLayers(*layers, *tree);

  if (isPrefab) {
    tree->roots.emplace_back();
    // On a const document operator[] needs the key to exist, so contains comes first. A name of
    // the wrong type falls back to 'Object' here and is reported by ParseObject.
    std::string name = document.contains("name") && document["name"].is_string() ? document["name"].get<std::string>()
                                                                                 : std::string("Object");
    ParseObject(document, tree->roots.back(), name, true);
  } else {
    for (auto& [key, value] : document.items())
      if (key != "layers" && key != "objects") Error("", "unknown key '" + key + "'");
    auto objects = document.find("objects");
    if (objects != document.end()) {
      if (!objects->is_array()) {
        Error("objects", std::string("expected a list of objects, found ") + objects->type_name());
      } else {
        // Sized once up front, so the reference handed to ParseObject stays valid and slot i
        // matches the i-th JSON entry even when that entry fails.
        tree->roots.resize(objects->size());
        for (size_t i = 0; i < objects->size(); ++i) {
          const auto& j = (*objects)[i];
          // An object without a usable name is placed by its index: the third one becomes
          // 'objects/#2'.
          std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                                          : "#" + std::to_string(i);
          ParseObject(j, tree->roots[i], "objects/" + name, false);
        }
      }
    }
  }
  tree_ = nullptr;
  // One new error withholds the whole tree, so the caller does not get a partly filled one.
  if (errors_.size() != errorsBefore) return nullptr;
  return tree;
}

void ContentParser::ParseLayers(const nlohmann::json& j, ObjectTree& tree) {
  if (!j.is_array()) {
    Error("layers", std::string("expected a list of layer names, found ") + j.type_name());
    return;
  }
  for (auto& n : j) {
    if (!n.is_string() || n.get_ref<const std::string&>().empty()) {
      Error("layers", "expected a layer name, found " + JsonInput::Excerpt(n));
      continue;
    }
    tree.layers.push_back(n.get<std::string>());
  }
}

// Accepts a list of 2 or 3 numbers, an object with some of x, y and z, or, if allowed, one number.
// Components not given keep their start value, 0 or defaultZ: a scale of [2, 3] becomes (2, 3, 1).
// On failure an error is reported and out is left as it was.
bool ContentParser::ParseVector(const nlohmann::json& j, Vector3& out, float defaultZ, bool allowScalar,
                                const std::string& place, const char* key) {
  float v[3] = {0, 0, defaultZ};
  // Read as double first: a number beyond float's range must not become infinity unnoticed.
  auto inWorld = [&](const nlohmann::json& n) {
    if (WithinWorld(n.get<double>())) return true;
    Error(place + "/" + key, OutsideWorldMessage(n.get<double>()));
    return false;
  };
  if (allowScalar && j.is_number()) {
    if (!inWorld(j)) return false;
    // A lone number goes into z for a rotation, 90 giving (0, 0, 90), and into both x and y for a
    // scale, 2 giving (2, 2, 1). The string_view makes this compare text, not pointers.
    out = std::string_view(key) == "rotation" ? Vector3{0, 0, j.get<float>()}
                                              : Vector3{j.get<float>(), j.get<float>(), 1};
    return true;
  }
  if (j.is_array()) {
    if (j.size() < 2 || j.size() > 3) {
      Error(place + "/" + key, "expected 2 or 3 numbers");
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        Error(place + "/" + key, "expected numbers in the list, found " + std::string(j[i].type_name()));
        return false;
      }
      if (!inWorld(j[i])) return false;
      v[i] = j[i].get<float>();
    }
  } else if (j.is_object()) {
    for (auto& [k, value] : j.items()) {
      int axis = k == "x" ? 0 : k == "y" ? 1 : k == "z" ? 2 : -1;
      if (axis < 0 || !value.is_number()) {
        Error(place + "/" + key, "expected numbers for x, y and z");
        return false;
      }
      if (!inWorld(value)) return false;
      v[axis] = value.get<float>();
    }
  } else {
    Error(place + "/" + key, std::string("expected a list of numbers, found ") + j.type_name());
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

// A field of the wrong type is reported and left unset while the others are still read. The prefab
// comes first because the place, the component entries and the overrides depend on it.
void ContentParser::ParseObject(const nlohmann::json& j, ObjectTree::ObjectDesc& out, std::string place,
                                bool topOfPrefab) {
  out.place = place;
  if (!j.is_object()) {
    Error(place, std::string("expected an object, found ") + j.type_name());
    return;
  }
  for (auto& [key, value] : j.items()) {
    // At the top of a prefab the object and the document are the same JSON, so 'layers', which
    // Parse has already read, is accepted there only.
    if (Known(key, kObjectKeys, std::size(kObjectKeys)) || (topOfPrefab && key == "layers")) continue;
    Error(place, "unknown key '" + key + "'");
  }

  if (auto it = j.find("prefab"); it != j.end()) {
    if (!it->is_string()) {
      Error(place + "/prefab", std::string("expected a prefab path, found ") + it->type_name());
    } else {
      out.prefabPath = it->get<std::string>();
      std::string error;
      // On failure prefabPath stays set while prefab is null, which lets the overrides check below
      // tell a broken instance from an object that is no instance.
      out.prefab = prefabs_(out.prefabPath, error);
      if (!out.prefab) Error(place, error);
    }
  }
  // An instance without a name of its own is placed by its prefab root's name, not "#index".
  if (out.prefab && !j.contains("name") && !out.prefab->roots.empty()) {
    // 'objects/#3' keeps 'objects/' and gains the prefab root's name. A place with no slash is
    // replaced whole, since npos + 1 wraps to 0.
    place = place.substr(0, place.rfind('/') + 1) + std::string(MadeName(out.prefab->roots.front()));
    out.place = place;
  }

  auto text = [&](const char* key, std::optional<std::string>& field) {
    if (auto it = j.find(key); it != j.end()) {
      if (it->is_string())
        field = it->get<std::string>();
      else
        Error(place + "/" + key, std::string("expected a string, found ") + it->type_name());
    }
  };
  text("name", out.name);
  text("tag", out.tag);
  text("layer", out.layer);
  if (auto it = j.find("id"); it != j.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      Error(place + "/id", "expected a non-empty string");
    } else {
      out.id = it->get<std::string>();
      // ids_ spans the whole document, not one list of children, so two objects at different
      // depths cannot share an id.
      if (std::find(ids_.begin(), ids_.end(), out.id) != ids_.end())
        Error(place + "/id", "id '" + out.id + "' is used twice in this file");
      ids_.push_back(out.id);
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean())
      out.active = it->get<bool>();
    else
      Error(place + "/active", std::string("expected a boolean, found ") + it->type_name());
  }
  // One scratch vector serves all three fields. It is copied only after ParseVector returned true,
  // so a refused value cannot pick up the field before it.
  Vector3 v;
  if (auto it = j.find("position"); it != j.end() && ParseVector(*it, v, 0, false, place, "position")) out.position = v;
  if (auto it = j.find("rotation"); it != j.end() && ParseVector(*it, v, 0, true, place, "rotation")) out.rotation = v;
  if (auto it = j.find("scale"); it != j.end() && ParseVector(*it, v, 1, true, place, "scale")) out.scale = v;

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      Error(place + "/components", std::string("expected a list of components, found ") + it->type_name());
    } else {
      out.components.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) ParseComponent((*it)[i], out.components[i], place, out.prefab != nullptr);
    }
  }
  // out is its own target here: with a prefab set, RootTypes looks at the prefab's root and not at
  // the entries just parsed.
  if (out.prefab) CheckOverrides(out.components, out, "prefab '" + out.prefabPath + "'");

  if (auto it = j.find("overrides"); it != j.end()) {
    // When the prefab could not be loaded, none of these branches parses the list: its paths have
    // nothing to be looked up in, and the failure is already reported.
    if (out.prefabPath.empty()) {
      Error(place + "/overrides", "only a prefab instance has overrides");
    } else if (!it->is_array()) {
      Error(place + "/overrides", std::string("expected a list of overrides, found ") + it->type_name());
    } else if (out.prefab) {
      out.overrides.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) ParseOverride((*it)[i], out, out.overrides[i], place + "/overrides", i);
    }
  }

  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      Error(place + "/children", std::string("expected a list of objects, found ") + it->type_name());
    } else {
      out.children.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) {
        const auto& c = (*it)[i];
        std::string name = "#" + std::to_string(i);
        if (c.is_object() && c.contains("name") && c["name"].is_string()) name = c["name"].get<std::string>();
        ParseObject(c, out.children[i], place + "/" + name, false);
      }
    }
  }
}

// An instance's component entries override the components of the object they are for: the n-th
// entry of a type goes to the n-th component of that type.
void ContentParser::CheckOverrides(const std::vector<ObjectTree::ComponentDesc>& entries,
                                   const ObjectTree::ObjectDesc& target, const std::string& what) {
  // Each match is struck from this list. With one component of a type on the target, the first
  // entry claims it and a second entry of that type is reported. Types are compared by pointer, so
  // an entry naming a base type does not match a derived component.
  std::vector<const TypeInfo*> available;
  RootTypes(target, available);
  for (auto& c : entries) {
    if (!c.type) continue;
    auto found = std::find(available.begin(), available.end(), c.type);
    if (found == available.end()) {
      Error(c.place, what + " has no " + c.type->name + " to override");
      continue;
    }
    *found = nullptr;
  }
}

void ContentParser::ParseOverride(const nlohmann::json& j, const ObjectTree::ObjectDesc& instance,
                                  ObjectTree::OverrideDesc& out, const std::string& listPlace, size_t index) {
  // Until the path is known the override is placed by its index, then by its path.
  out.place = listPlace + "/#" + std::to_string(index);
  if (!j.is_object()) {
    Error(out.place, std::string("expected {\"path\": ..., \"components\": [...]}, found ") + j.type_name());
    return;
  }
  for (auto& [key, value] : j.items())
    if (!Known(key, kOverrideKeys, std::size(kOverrideKeys))) Error(out.place, "unknown key '" + key + "'");
  auto path = j.find("path");
  if (path == j.end() || !path->is_string() || path->get_ref<const std::string&>().empty()) {
    Error(out.place + "/path", "expected the path of an object below the instance root");
    return;
  }
  out.path = path->get<std::string>();
  out.place = listPlace + "/" + out.path;
  const ObjectTree::ObjectDesc* target = FindInPrefab(instance, out.path);
  if (!target) {
    Error(out.place, "prefab '" + instance.prefabPath + "' has no object at '" + out.path + "'");
    return;
  }
  auto it = j.find("components");
  if (it == j.end()) return;
  if (!it->is_array()) {
    Error(out.place + "/components", std::string("expected a list of components, found ") + it->type_name());
    return;
  }
  out.components.resize(it->size());
  for (size_t i = 0; i < it->size(); ++i) ParseComponent((*it)[i], out.components[i], out.place, true);
  CheckOverrides(out.components, *target, "object '" + out.path + "' of prefab '" + instance.prefabPath + "'");
}

// The type is resolved before the settings, whose names can be checked only against it. Without a
// type, the enabled flag and the settings are not looked at.
void ContentParser::ParseComponent(const nlohmann::json& j, ObjectTree::ComponentDesc& out,
                                   const std::string& objectPlace, bool isOverride) {
  out.place = objectPlace + "/components";
  if (!j.is_object()) {
    Error(out.place, std::string("expected a component object, found ") + j.type_name());
    return;
  }
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) {
    Error(out.place, "a component needs a \"type\"");
    return;
  }
  const std::string& typeName = type->get_ref<const std::string&>();
  out.place += "/" + typeName;
  for (auto& [key, value] : j.items())
    if (!Known(key, kComponentKeys, std::size(kComponentKeys))) Error(out.place, "unknown key '" + key + "'");

  out.type = TypeRegistry::Find(typeName);
  if (!out.type) {
    Error(out.place, "unknown component type '" + typeName + "'");
    return;
  }
  // A type without a create function cannot be made into a component. An override entry makes
  // none, so it passes here and CheckOverrides decides whether the target has that type.
  if (!out.type->create && !isOverride) {
    Error(out.place, "component type '" + typeName + "' is abstract");
    out.type = nullptr;
    return;
  }
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean())
      out.enabled = it->get<bool>();
    else
      Error(out.place + "/enabled", std::string("expected a boolean, found ") + it->type_name());
  }
  if (auto it = j.find("settings"); it != j.end()) {
    if (!it->is_object()) {
      Error(out.place + "/settings", std::string("expected an object of settings, found ") + it->type_name());
      return;
    }
    // Only the setting's name is checked here; the value is handed on unread with its field.
    for (auto& [name, value] : it->items()) {
      if (const FieldInfo* field = out.type->FindField(name))
        out.Set(name, *field, value);
      else
        Error(out.place + "/settings/" + name, "unknown setting '" + name + "' of " + typeName);
    }
  }
}

}  // namespace bv

#include "platform/content/ContentParser.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"

namespace bv {
namespace {

const char* const kObjectKeys[] = {"id", "name", "active", "tag", "layer", "position", "rotation", "scale",
                                   "components", "children", "prefab"};
const char* const kComponentKeys[] = {"type", "enabled", "settings"};

bool Known(const std::string& key, const char* const* keys, size_t n) {
  return std::any_of(keys, keys + n, [&](const char* k) { return key == k; });
}

// The component types on the root object a description makes, in order; a prefab instance's
// root has its prefab's root components.
void RootTypes(const ObjectTree::ObjectDesc& d, std::vector<const TypeInfo*>& out) {
  if (d.prefab) {
    if (!d.prefab->roots.empty()) RootTypes(d.prefab->roots.front(), out);
    return;
  }
  for (auto& c : d.components) out.push_back(c.type);
}

}  // namespace

ContentParser::ContentParser(PrefabSource prefabs, std::vector<std::string>& errors)
    : prefabs_(std::move(prefabs)), errors_(errors) {}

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
  const size_t errorsBefore = errors_.size();

  if (!document.is_object()) {
    Error("", std::string("expected an object at the top, found ") + document.type_name());
    return nullptr;
  }
  if (auto layers = document.find("layers"); layers != document.end()) ParseLayers(*layers, *tree);

  if (isPrefab) {
    tree->roots.emplace_back();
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
        tree->roots.resize(objects->size());
        for (size_t i = 0; i < objects->size(); ++i) {
          const auto& j = (*objects)[i];
          std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                                 ? j["name"].get<std::string>()
                                 : "#" + std::to_string(i);
          ParseObject(j, tree->roots[i], "objects/" + name, false);
        }
      }
    }
  }
  tree_ = nullptr;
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
      Error("layers", "expected a layer name, found " + n.dump());
      continue;
    }
    tree.layers.push_back(n.get<std::string>());
  }
}

bool ContentParser::ParseVector(const nlohmann::json& j, Vector3& out, float defaultZ, bool allowScalar,
                                const std::string& place, const char* key) {
  float v[3] = {0, 0, defaultZ};
  if (allowScalar && j.is_number()) {
    out = std::string_view(key) == "rotation" ? Vector3{0, 0, j.get<float>()} : Vector3{j.get<float>(), j.get<float>(), 1};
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
      v[i] = j[i].get<float>();
    }
  } else if (j.is_object()) {
    for (auto& [k, value] : j.items()) {
      int axis = k == "x" ? 0 : k == "y" ? 1 : k == "z" ? 2 : -1;
      if (axis < 0 || !value.is_number()) {
        Error(place + "/" + key, "expected numbers for x, y and z");
        return false;
      }
      v[axis] = value.get<float>();
    }
  } else {
    Error(place + "/" + key, std::string("expected a list of numbers, found ") + j.type_name());
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

void ContentParser::ParseObject(const nlohmann::json& j, ObjectTree::ObjectDesc& out, const std::string& place,
                                bool topOfPrefab) {
  out.place = place;
  if (!j.is_object()) {
    Error(place, std::string("expected an object, found ") + j.type_name());
    return;
  }
  for (auto& [key, value] : j.items()) {
    if (Known(key, kObjectKeys, std::size(kObjectKeys)) || (topOfPrefab && key == "layers")) continue;
    Error(place, "unknown key '" + key + "'");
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
  Vector3 v;
  if (auto it = j.find("position"); it != j.end() && ParseVector(*it, v, 0, false, place, "position")) out.position = v;
  if (auto it = j.find("rotation"); it != j.end() && ParseVector(*it, v, 0, true, place, "rotation")) out.rotation = v;
  if (auto it = j.find("scale"); it != j.end() && ParseVector(*it, v, 1, true, place, "scale")) out.scale = v;

  if (auto it = j.find("prefab"); it != j.end()) {
    if (!it->is_string()) {
      Error(place + "/prefab", std::string("expected a prefab path, found ") + it->type_name());
    } else {
      out.prefabPath = it->get<std::string>();
      std::string error;
      out.prefab = prefabs_(out.prefabPath, error);
      if (!out.prefab) Error(place, error);
    }
  }

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      Error(place + "/components", std::string("expected a list of components, found ") + it->type_name());
    } else {
      out.components.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) ParseComponent((*it)[i], out.components[i], place, out.prefab != nullptr);
    }
  }
  // An instance's component entries override the prefab root's components: the n-th entry of a
  // type goes to the n-th component of that type.
  if (out.prefab) {
    std::vector<const TypeInfo*> available;
    RootTypes(out, available);
    for (auto& c : out.components) {
      if (!c.type) continue;
      auto found = std::find(available.begin(), available.end(), c.type);
      if (found == available.end()) {
        Error(c.place, "prefab '" + out.prefabPath + "' has no " + c.type->name + " to override");
        continue;
      }
      *found = nullptr;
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
    for (auto& [name, value] : it->items())
      if (!out.type->FindField(name)) Error(out.place + "/settings/" + name, "unknown setting '" + name + "' of " + typeName);
    out.settings = *it;
  }
}

}  // namespace bv

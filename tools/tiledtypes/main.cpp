// brenvolt_tiledtypes [--content DIR] [--check]: writes the Tiled project of the levels folder
// (levels/brenvolt.tiled-project) and its object types (levels/objecttypes.xml) from the prefabs,
// so every class a level can use shows in Tiled's type list with its settings as properties, in a
// colour for its kind. With --check it writes nothing and exits 1 when the committed files are not
// what the prefabs give (a prefab or a setting changed and the files were not regenerated).
//
// A class is a prefab directly under prefabs/ (its file name without .json). Its properties are
// the settings of its root's components that Tiled can hold (numbers, flags, texts, files and
// object references), named Component.setting as the level reader expects, with the prefab's own
// value (or the component's default) as the default.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/JsonFile.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace fs = std::filesystem;

namespace {

struct Property {
  std::string name, type, value;
};

struct ObjectType {
  std::string name, color;
  std::vector<Property> properties;
};

// The first component type on the root decides the colour; the table reads as a legend in Tiled.
const char* KindColor(const std::vector<std::string>& componentTypes) {
  static const std::vector<std::pair<std::vector<std::string>, const char*>> kinds = {
      {{"PortalStart", "PortalEnd", "Checkpoint"}, "#ff2fa84f"},                                   // goals: green
      {{"DeadZone", "ExplosiveTile", "ArrowsTile", "PushBackArrow"}, "#ffe03c31"},                 // hazards: red
      {{"Coin", "Magnet", "PlayerSkinReward"}, "#fff2b705"},                                       // pickups: gold
      {{"MessageTrigger"}, "#ff2bb3d9"},                                                           // hints: cyan
      {{"MonkeyBar", "ClimbArea", "LedgeGrab"}, "#ff8e5cd9"},                                      // traversal: violet
      {{"BouncingTile", "SandTile", "SlowTile", "PathMovement", "PlatformsSwitch"}, "#ffff8c1a"},  // movers: orange
  };
  for (const auto& [types, color] : kinds)
    for (const std::string& t : componentTypes)
      if (std::find(types.begin(), types.end(), t) != types.end()) return color;
  return "#ff8a6a4f";  // ground and everything else: soil brown
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Tiled's type for a setting, judged from its value; empty when Tiled has no scalar for it.
bool ToTiled(const nlohmann::json& v, Property& p) {
  if (v.is_boolean()) {
    p.type = "bool";
    p.value = v.get<bool>() ? "true" : "false";
  } else if (v.is_number_integer()) {
    p.type = "int";
    p.value = std::to_string(v.get<long long>());
  } else if (v.is_number_float()) {
    p.type = "float";
    std::ostringstream s;
    s << v.get<double>();
    p.value = s.str();
  } else if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Content paths are files in Tiled, written relative to the map (levels/ is one level down).
    const bool path = s.ends_with(".json") || s.ends_with(".svg") || s.ends_with(".wav") || s.ends_with(".ogg");
    p.type = path ? "file" : "string";
    p.value = path ? "../" + s : s;
  } else if (v.is_null()) {
    p.type = "object";
    p.value = "0";
  } else {
    return false;
  }
  return true;
}

// The root's components and their settings, following a root that is itself a prefab instance.
bool RootComponents(const fs::path& content, const fs::path& file, nlohmann::json& components, int depth = 0) {
  nlohmann::json doc;
  std::string error;
  if (depth > 8 || bv::JsonFile::Read(file.string(), doc, error) != bv::JsonFile::Result::Ok) {
    std::fprintf(stderr, "brenvolt_tiledtypes: %s: %s\n", file.string().c_str(), error.c_str());
    return false;
  }
  nlohmann::json own = doc.value("components", nlohmann::json::array());
  if (auto it = doc.find("prefab"); it != doc.end() && it->is_string()) {
    if (!RootComponents(content, content / it->get<std::string>(), components, depth + 1)) return false;
    // Overrides go to the n-th component of their type, as the content loader does.
    std::map<std::string, int> seen;
    for (const auto& entry : own) {
      const std::string type = entry.value("type", "");
      int n = seen[type]++;
      for (auto& base : components)
        if (base.value("type", "") == type && n-- == 0)
          base["settings"].update(entry.value("settings", nlohmann::json::object()));
    }
  } else {
    components = own;
  }
  return true;
}

bool Describe(const fs::path& content, const fs::path& file, ObjectType& out) {
  nlohmann::json components;
  if (!RootComponents(content, file, components)) return false;
  out.name = file.stem().string();
  std::vector<std::string> typeNames;
  for (const auto& entry : components) {
    const std::string typeName = entry.value("type", "");
    const bv::TypeInfo* type = bv::TypeRegistry::Find(typeName);
    if (!type || !type->create) {
      std::fprintf(stderr, "brenvolt_tiledtypes: %s: unknown component type '%s'\n", file.string().c_str(),
                   typeName.c_str());
      return false;
    }
    typeNames.push_back(typeName);
    const nlohmann::json settings = entry.value("settings", nlohmann::json::object());
    std::unique_ptr<bv::Component> defaults = type->create();
    // A type's table already holds the fields of its bases.
    for (const bv::FieldInfo& field : type->fields) {
      Property p;
      p.name = typeName + "." + field.name;
      auto set = settings.find(field.name);
      if (!ToTiled(set != settings.end() ? *set : field.write(*defaults), p)) continue;
      const bool again = std::any_of(out.properties.begin(), out.properties.end(),
                                     [&](const Property& q) { return q.name == p.name; });
      if (!again) out.properties.push_back(std::move(p));  // only the first component of a type is addressable
    }
  }
  out.color = KindColor(typeNames);
  return true;
}

std::string ObjectTypesXml(const std::vector<ObjectType>& types) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<!-- Made by brenvolt_tiledtypes from content/prefabs; regenerate, do not edit. -->\n<objecttypes>\n";
  for (const ObjectType& t : types) {
    xml += " <objecttype name=\"" + XmlEscape(t.name) + "\" color=\"" + t.color + "\">\n";
    for (const Property& p : t.properties)
      xml += "  <property name=\"" + XmlEscape(p.name) + "\" type=\"" + p.type + "\" default=\"" + XmlEscape(p.value) +
             "\"/>\n";
    xml += " </objecttype>\n";
  }
  return xml + "</objecttypes>\n";
}

std::string ProjectJson() {
  nlohmann::ordered_json project = {{"automappingRulesFile", ""},           {"commands", nlohmann::json::array()},
                                    {"extensionsPath", "extensions"},       {"folders", {"."}},
                                    {"objectTypesFile", "objecttypes.xml"}, {"propertyTypes", nlohmann::json::array()}};
  return project.dump(4) + "\n";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content = BRENVOLT_SOURCE_CONTENT;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      std::fprintf(stderr, "usage: brenvolt_tiledtypes [--content DIR] [--check]\n");
      return 2;
    }
  }
  std::vector<fs::path> prefabs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(content / "prefabs", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") prefabs.push_back(entry.path());
  if (ec || prefabs.empty()) {
    std::fprintf(stderr, "brenvolt_tiledtypes: no prefabs in %s\n", (content / "prefabs").string().c_str());
    return 3;
  }
  std::sort(prefabs.begin(), prefabs.end());
  std::vector<ObjectType> types;
  for (const fs::path& p : prefabs) {
    ObjectType t;
    if (!Describe(content, p, t)) return 3;
    types.push_back(std::move(t));
  }
  const std::vector<std::pair<fs::path, std::string>> outputs = {
      {content / "levels" / "objecttypes.xml", ObjectTypesXml(types)},
      {content / "levels" / "brenvolt.tiled-project", ProjectJson()}};
  int stale = 0;
  for (const auto& [path, text] : outputs) {
    if (check) {
      if (ReadAll(path) != text) {
        std::fprintf(stderr, "brenvolt_tiledtypes: %s is out of date: run build/tools/brenvolt_tiledtypes\n",
                     path.string().c_str());
        ++stale;
      }
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "brenvolt_tiledtypes: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  if (stale) return 1;
  std::printf("brenvolt_tiledtypes: %zu object types %s\n", types.size(), check ? "match the prefabs" : "written");
  return 0;
}

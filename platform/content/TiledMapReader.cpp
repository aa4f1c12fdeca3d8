/*
 * Checks a Tiled JSON document and turns it into an ObjectTree plus a summary of each map object,
 * collecting errors instead of stopping at the first. Run sets the pixel scale and map height,
 * flattens the layers into entries_ and ids_, then reads the map's properties and the objects;
 * that order matters, because coordinates need the scale and references need the full id list. For
 * an object, the shape's values go in first and its written properties after, both through
 * Override. The tree is handed out only if no error was recorded.
 */
#include "platform/content/TiledMapReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/content/AssetHandle.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/JsonInput.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WorldLimits.h"

namespace bv {
namespace {

using json = nlohmann::json;

// Reserved object properties (no dot): everything else must be "Component.setting".
constexpr const char* kKeepPrefabSize = "keepPrefabSize";
constexpr const char* kPath = "path";
constexpr const char* kLocalPath = "localPath";
// The reserved map property: the level's look.
constexpr const char* kTheme = "theme";

// An object found by CollectLayers, to be read once the ids of the whole map are known. It points
// into the parsed document, so the document must outlive the run.
struct Entry {
  const json* object;
  float offsetX, offsetY;  // pixels, from enclosing layers
  bool visible;
};

struct Property {
  std::string name;
  json value;  // converted: refs as {"ref": "id"}, files relative to the content root
};

// The reserved properties of an object, taken out of its list before the rest become overrides.
struct Reserved {
  bool keepPrefabSize = false;
  std::string pathSetting;  // a polyline's "path": the "Component.setting" its points go to
  bool localPath = false;   // given as "localPath": the points relative to the object's origin
};

// A map object's geometry: what Tiled wrote, and what it comes to in level units.
struct Shape {
  enum class Kind { Rectangle, Ellipse, Point, Polygon, Polyline };
  Kind kind = Kind::Rectangle;
  const json* points = nullptr;  // Polygon, Polyline: as written
  float x = 0, y = 0;            // pixels, the enclosing layers' offsets included
  float width = 0, height = 0;   // pixels
  float degrees = 0, cosine = 1, sine = 0;
  Vector2 position{};           // where the object's root stands
  // An ellipse gets the corners of its rectangle, so the bounds of a turned one can be wider than
  // its outline. Stays empty when a point list is refused.
  std::vector<Vector2> extent;  // the points it covers
  json handed = json::array();  // to the prefab: polygon points local, polyline points in level units
};

// The component types on the root object a description makes, in order.
void RootTypes(const ObjectTree::ObjectDesc& d, std::vector<const TypeInfo*>& out) {
  // An instance contributes the types of its prefab's root, found by descending until a plain
  // object is reached, since that root may itself be an instance. The instance's own components
  // are skipped: they override types found below, and counting them would list a type twice.
  if (d.prefab) {
    if (!d.prefab->roots.empty()) RootTypes(d.prefab->roots.front(), out);
    return;
  }
  for (auto& c : d.components) out.push_back(c.type);
}

bool Has(const std::vector<const TypeInfo*>& types, const char* name) {
  return std::any_of(types.begin(), types.end(), [&](const TypeInfo* t) { return t && t->name == name; });
}

// Lenient field reads: a hand-edited map with a wrong-typed field gets the default, never a throw.
bool Flag(const json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
std::string Text(const json& j, const char* key, std::string fallback = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Level-unit points made relative to the object's origin (still y up, rotation included).
json Local(const json& points, Vector2 origin) {
  // With the origin at (2, 1), the point (5, 3) becomes (3, 2). Only the origin is subtracted, so
  // the points must already be level-unit pairs, as ReadPoints makes them for a polyline.
  json out = json::array();
  for (const json& p : points) out.push_back(json{p[0].get<float>() - origin.x, p[1].get<float>() - origin.y});
  return out;
}

class Reader {
 public:
  Reader(ContentLibrary& library, TiledMap& map) : library_(library), map_(map) {}

  void Run(const json& document);

 private:
  // A number of the map (pixels when perPixel, else degrees), 0 when absent; out of the world's
  // bounds it is an error, and 0 stands in so nothing downstream sees it.
  float Coordinate(const json& j, const char* key, const std::string& place, bool perPixel) {
    // A value that is not a number counts as absent. The bound is tested in level units but the
    // result stays as written: at 32 pixels per unit, 6400 is tested as 200 and returned as 6400.
    // Since ppu_ is the divisor, Run must set it before any pixel coordinate is read.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    const double v = it->get<double>(), units = perPixel ? v / ppu_ : v;
    if (WithinWorld(units)) return static_cast<float>(v);
    Error(place, std::string("\"") + key + "\": " + OutsideWorldMessage(units));
    return 0;
  }

  void Error(const std::string& place, const std::string& message) {
    // Recording an error does not end the read; it only keeps Run from handing out the tree, so
    // the code that reports one must still leave usable values behind.
    map_.errors.push_back(map_.display + ": " + (place.empty() ? "" : place + ": ") + message);
  }
  bool PositiveInt(const json& document, const char* key, int& out);
  void CollectLayers(const json& layers, const std::string& place, float offsetX, float offsetY, bool visible);
  std::vector<Property> ReadProperties(const json& owner, const std::string& place);
  void GatherListItems(std::vector<Property>& props, const std::string& place);
  bool Convert(const json& p, const std::string& type, const std::string& place, json& out);
  void Override(ObjectTree::ObjectDesc& d, const std::vector<const TypeInfo*>* available, const std::string& property,
                const json& value, const std::string& place);
  void ReadObject(const Entry& e, ObjectTree::ObjectDesc& d, TiledMap::Object& summary);
  void Identify(const Entry& e, ObjectTree::ObjectDesc& d, TiledMap::Object& s);
  Reserved TakeReserved(std::vector<Property>& props, const std::string& place);
  Shape ReadShape(const Entry& e, const std::string& place);
  void ReadPoints(Shape& shape, const std::string& place);
  void ReadPoint(Shape& shape);
  void ReadRectangle(Shape& shape);
  void Place(const Shape& shape, ObjectTree::ObjectDesc& d, TiledMap::Object& s);
  void ReadMarker(const json& object, const std::vector<Property>& props, const std::string& place);
  bool AttachPrefab(ObjectTree::ObjectDesc& d, TiledMap::Object& s, std::vector<const TypeInfo*>& available);
  void HandShape(const Shape& shape, const Reserved& reserved, ObjectTree::ObjectDesc& d,
                 const std::vector<const TypeInfo*>& available, const TiledMap::Object& s);
  void HandPolygon(const Shape& shape, ObjectTree::ObjectDesc& d, const std::vector<const TypeInfo*>& available,
                   const TiledMap::Object& s);
  void HandPolyline(const Shape& shape, const Reserved& reserved, ObjectTree::ObjectDesc& d,
                    const std::vector<const TypeInfo*>& available, const std::string& place);
  void HandRectangle(const Shape& shape, ObjectTree::ObjectDesc& d, const std::vector<const TypeInfo*>& available,
                     const std::string& place);

  // Tiled pixels (y down from the map's top-left) to level units (y up from its bottom-left).
  Vector2 ToLevel(float px, float py) const { return {px / ppu_, (heightPx_ - py) / ppu_}; }
  // A point (dx, dy) pixels from the object's origin in its own frame; Tiled rotates clockwise
  // (y down) about the object's (x, y).
  Vector2 At(const Shape& shape, float dx, float dy) const {
    // At 90 degrees the sine is 1, and a point 16 pixels right and 64 down of the origin lands 64
    // left and 16 down of it. The turn is worked out while y still points down; ToLevel flips y
    // only afterwards.
    return ToLevel(shape.x + dx * shape.cosine - dy * shape.sine, shape.y + dx * shape.sine + dy * shape.cosine);
  }

  ContentLibrary& library_;
  TiledMap& map_;
  float ppu_ = 1, heightPx_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<int, size_t> ids_;  // Tiled id -> entry
};

// The key doubles as the place in the message. On failure out keeps its value, which is why Run
// checks the returned flags before it uses the sizes.
bool Reader::PositiveInt(const json& document, const char* key, int& out) {
  auto it = document.find(key);
  if (it == document.end() || !it->is_number_integer() || it->get<long long>() <= 0) {
    Error(key, "expected a positive whole number");
    return false;
  }
  out = it->get<int>();
  return true;
}

// Walks the layers depth first, adding up offsets and letting a hidden layer hide all it contains:
// a group offset by 32 pixels around a layer offset by 16 moves the objects by 48. A faulty layer
// or object is reported and skipped, so the rest of the map is still checked.
void Reader::CollectLayers(const json& layers, const std::string& place, float offsetX, float offsetY, bool visible) {
  if (!layers.is_array()) {
    Error(place, std::string("expected a list of layers, found ") + layers.type_name());
    return;
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    const json& layer = layers[i];
    if (!layer.is_object()) {
      Error(place + "/#" + std::to_string(i), "expected a layer object");
      continue;
    }
    std::string name = Text(layer, "name", "#" + std::to_string(i));
    std::string here = "layer '" + name + "'";
    std::string type = Text(layer, "type");
    // Objects of hidden layers are still collected, so references to them resolve; Identify makes
    // them inactive.
    bool shown = visible && Flag(layer, "visible", true);
    float ox = offsetX + Coordinate(layer, "offsetx", here, true),
          oy = offsetY + Coordinate(layer, "offsety", here, true);
    if (type == "group") {
      // Entries point into the document, so no temporaries here.
      if (auto inner = layer.find("layers"); inner != layer.end()) CollectLayers(*inner, here, ox, oy, shown);
    } else if (type == "objectgroup") {
      auto objects = layer.find("objects");
      if (objects == layer.end()) continue;
      if (!objects->is_array()) {
        Error(here, "expected a list of objects");
        continue;
      }
      for (const json& o : *objects) {
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) {
          Error(here, "an object without a whole-number id");
          continue;
        }
        int id = o["id"].get<int>();
        // The index stored is the one the push below gives the entry, so nothing may be added to
        // entries_ in between. The first object with an id keeps it, and later ones are left out.
        if (!ids_.emplace(id, entries_.size()).second) {
          Error(here + ": object " + std::to_string(id), "the id is used twice in this map");
          continue;
        }
        entries_.push_back({&o, ox, oy, shown});
      }
    } else {
      // Tile and image layers would be dropped silently; levels are made of objects.
      Error(here, "layer type '" + type + "' is not supported (use object layers)");
    }
  }
}

// Turns one Tiled property value into the JSON that a setting is bound from, writing out only on
// success. The caller must have made sure that p has a value, because a const JSON object may not
// be indexed with a missing key.
bool Reader::Convert(const json& p, const std::string& type, const std::string& place, json& out) {
  const json& v = p["value"];
  auto wrong = [&](const char* expected) {
    Error(place,
          std::string("expected ") + expected + " for a property of type '" + type + "', found " + v.type_name());
    return false;
  };
  if (type == "string" || type == "color") {
    if (!v.is_string()) return wrong("a string");
    out = v;
  } else if (type == "int") {
    if (!v.is_number_integer()) return wrong("a whole number");
    out = v;
  } else if (type == "float") {
    // Whole numbers pass too, so a float of 2.0 stored as 2 is accepted.
    if (!v.is_number()) return wrong("a number");
    out = v;
  } else if (type == "bool") {
    if (!v.is_boolean()) return wrong("true or false");
    out = v;
  } else if (type == "file") {
    if (!v.is_string()) return wrong("a file path");
    const std::string& file = v.get_ref<const std::string&>();
    if (!file.empty() && file[0] == '/') {
      Error(place, "file '" + file + "' must be relative to the map");
      return false;
    }
    if (file.empty()) {
      // An empty path becomes null, which PrefabRef::ReadSetting takes as no prefab.
      out = nullptr;
      return true;
    }
    // Tiled writes files relative to the map.
    std::string folder = std::filesystem::path(map_.path).parent_path().generic_string();
    // For the map "levels/level01.tmj", the file "../prefabs/Coin.json" goes to Normalize as
    // "levels/../prefabs/Coin.json". A map at the content root has an empty folder, and adding the
    // slash there would make the path start with one.
    std::string rel;
    if (!ContentLibrary::Normalize(folder.empty() ? file : folder + "/" + file, rel)) {
      Error(place, "file '" + file + "' is not inside the content folder");
      return false;
    }
    out = rel;
  } else if (type == "object") {
    if (!v.is_number_integer()) return wrong("an object id");
    int id = v.get<int>();
    // Zero stands for an unset reference, so it becomes null before the id lookup.
    if (id == 0) {
      out = nullptr;
      return true;
    }
    if (!ids_.count(id)) {
      Error(place, "refers to object " + std::to_string(id) + ", which is not in the map");
      return false;
    }
    // Written as text because Identify stores the same text in ObjectDesc::id. Checking against
    // ids_ and not against the objects already read lets an object refer to a later one.
    out = json{{"ref", std::to_string(id)}};
  } else {
    Error(place, "unsupported property type '" + type + "'");
    return false;
  }
  return true;
}

// Returns the properties that convert, in file order. One that fails is reported and left out, so
// the later steps see converted values only.
std::vector<Property> Reader::ReadProperties(const json& owner, const std::string& place) {
  std::vector<Property> out;
  auto props = owner.find("properties");
  if (props == owner.end()) return out;
  if (!props->is_array()) {
    Error(place, "expected \"properties\" as a list of {name, type, value}");
    return out;
  }
  for (const json& p : *props) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value")) {
      Error(place, "a property without a name or value: " + JsonInput::Excerpt(p));
      continue;
    }
    std::string name = p["name"].get<std::string>();
    std::string type = Text(p, "type", "string");
    json value;
    if (Convert(p, type, place + ": property '" + name + "'", value))
      out.push_back({std::move(name), std::move(value)});
  }
  return out;
}

// Tiled has no list properties, so a list setting is written one item a property:
// "PlatformsSwitch.platforms[0]", "PlatformsSwitch.platforms[1]"... Items are ordered by their
// number (not by name, which Tiled sorts as text), and become one property holding the list.
void Reader::GatherListItems(std::vector<Property>& props, const std::string& place) {
  // The index is only a sort key: items [0], [2] and [5] give a list of three without gaps, and
  // items with equal numbers keep the order of the file.
  struct Item {
    size_t index;
    json value;
  };
  std::vector<std::pair<std::string, std::vector<Item>>> lists;
  for (auto it = props.begin(); it != props.end();) {
    const std::string& name = it->name;
    const size_t open = name.find('[');
    if (open == std::string::npos || name.back() != ']') {
      ++it;
      continue;
    }
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    // At most six digits keep the number at or below 999999, so std::stoul below can neither
    // overflow nor throw.
    if (open == 0 || digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      Error(place + ": property '" + name + "'", "expected a list item \"Component.setting[N]\" with N a whole number");
      // Erased as well as reported, so that Override does not raise a second error for the same
      // name.
      it = props.erase(it);
      continue;
    }
    std::string setting = name.substr(0, open);
    auto list = std::find_if(lists.begin(), lists.end(), [&](auto& l) { return l.first == setting; });
    if (list == lists.end()) list = lists.insert(lists.end(), {setting, {}});
    // The value is moved out before the erase, and setting is a copy, because name refers to the
    // element that the erase overwrites.
    list->second.push_back({static_cast<size_t>(std::stoul(digits)), std::move(it->value)});
    it = props.erase(it);
  }
  for (auto& entry : lists) {
    const std::string& setting = entry.first;  // not a structured binding: clang 14 cannot capture one
    std::vector<Item>& items = entry.second;
    // By now props holds only whole settings and the lists already added, whose names differ from
    // this one, so a match means the setting was written both ways.
    if (std::any_of(props.begin(), props.end(), [&](const Property& p) { return p.name == setting; })) {
      Error(place + ": property '" + setting + "'", "is given both whole and as list items");
      continue;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.index < b.index; });
    json list = json::array();
    for (Item& item : items) list.push_back(std::move(item.value));
    props.push_back({setting, std::move(list)});
  }
}

// "Component.setting" = value onto d. available: the prefab root's component types (an instance,
// where only those can be overridden) or null (a plain object, which gets the component).
void Reader::Override(ObjectTree::ObjectDesc& d, const std::vector<const TypeInfo*>* available,
                      const std::string& property, const json& value, const std::string& place) {
  // The checks go from the name to the type, the setting and whether this object can take it. The
  // first failure ends the call, so a property yields at most one error and d changes only when
  // all checks pass.
  std::string where = place + ": property '" + property + "'";
  // The first dot splits the name: "Mover.speed" gives Mover and speed, while ".speed" and
  // "Mover." are refused because one side would be empty.
  size_t dot = property.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == property.size()) {
    Error(where, "expected a name \"Component.setting\" or one of keepPrefabSize, path, localPath");
    return;
  }
  std::string typeName = property.substr(0, dot), setting = property.substr(dot + 1);
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) {
    Error(where, "unknown component '" + typeName + "'");
    return;
  }
  const FieldInfo* field = type->FindField(setting);
  if (!field) {
    Error(where, "unknown setting '" + setting + "' of " + typeName);
    return;
  }
  if (available && std::find(available->begin(), available->end(), type) == available->end()) {
    Error(where, "prefab '" + d.prefabPath + "' has no " + typeName);
    return;
  }
  // An instance skips this test, since it overrides a component its prefab already has; on a plain
  // object the type has to be one that can be created.
  if (!available && !type->create) {
    Error(where, "component type '" + typeName + "' is abstract");
    return;
  }
  // One entry per type gathers all its settings, so the values taken from the shape and those
  // written as properties end up in the same description.
  auto it = std::find_if(d.components.begin(), d.components.end(), [&](auto& c) { return c.type == type; });
  if (it == d.components.end()) {
    it = d.components.insert(d.components.end(), ObjectTree::ComponentDesc{});
    it->type = type;
    it->place = place + "/components/" + typeName;
  }
  // Set replaces a value given earlier under the same name, so the last call wins; ReadObject's
  // order relies on that.
  it->Set(std::move(setting), *field, value);
}

void Reader::ReadObject(const Entry& e, ObjectTree::ObjectDesc& d, TiledMap::Object& s) {
  // Identify comes first because the messages of the later steps use s.place. List items are
  // gathered and reserved names taken out before anything reaches Override, which refuses names
  // without a dot.
  Identify(e, d, s);
  const std::string& place = s.place;
  std::vector<Property> props = ReadProperties(*e.object, place);
  GatherListItems(props, place);
  const Reserved reserved = TakeReserved(props, place);
  const Shape shape = ReadShape(e, place);
  Place(shape, d, s);
  // A marker ends here, with its id, name and position set but no prefab.
  if (s.className.empty()) return ReadMarker(*e.object, props, place);
  std::vector<const TypeInfo*> available;
  // Without the prefab's types, each property would be reported again as missing on it, so reading
  // stops at the one error.
  if (!AttachPrefab(d, s, available)) return;
  HandShape(shape, reserved, d, available, s);
  // Written properties win over what the shape gave.
  for (const Property& p : props) Override(d, &available, p.name, p.value, place);
}

// The summary's and the description's names, place, class and visibility.
void Reader::Identify(const Entry& e, ObjectTree::ObjectDesc& d, TiledMap::Object& s) {
  const json& o = *e.object;
  s.id = o["id"].get<int>();
  s.name = Text(o, "name");
  s.place = "object " + std::to_string(s.id) + (s.name.empty() ? "" : " '" + s.name + "'");
  // Tiled 1.9 and later write "class", 1.8 writes "type".
  for (const char* key : {"class", "type"})
    if (s.className.empty() && o.contains(key) && o[key].is_string()) s.className = o[key].get<std::string>();
  s.active = e.visible && Flag(o, "visible", true);

  d.id = std::to_string(s.id);
  d.place = s.place;
  // An unnamed object goes by its class, so an unnamed Coin is called "Coin" in the tree, while
  // the summary keeps the empty name.
  d.name = !s.name.empty() ? s.name : !s.className.empty() ? s.className : "Marker";
  // Left unset for a visible object, so the description speaks of activity only when the map hides
  // the object.
  if (!s.active) d.active = false;

  // Reported without stopping, so the object's other problems show up in the same load.
  for (const char* unsupported : {"gid", "template", "text"})
    if (o.contains(unsupported)) Error(s.place, std::string("\"") + unsupported + "\" objects are not supported");
}

Reserved Reader::TakeReserved(std::vector<Property>& props, const std::string& place) {
  // A reserved name is erased even when its value is refused, so it gives one error here and none
  // in Override.
  Reserved reserved;
  for (auto it = props.begin(); it != props.end();) {
    if (it->name == kKeepPrefabSize || it->name == kPath || it->name == kLocalPath) {
      bool isBool = it->name == kKeepPrefabSize;
      if (isBool ? !it->value.is_boolean() : !it->value.is_string()) {
        Error(place + ": property '" + it->name + "'",
              isBool ? "expected a bool" : "expected a string \"Component.setting\"");
      } else if (isBool) {
        reserved.keepPrefabSize = it->value.get<bool>();
      } else if (!reserved.pathSetting.empty()) {
        Error(place + ": property '" + it->name + "'", "give either 'path' or 'localPath', not both");
      } else {
        // Only stored here; whether such a setting exists comes out when HandPolyline passes it to
        // Override. Other shapes make no use of it.
        reserved.pathSetting = it->value.get<std::string>();
        reserved.localPath = it->name == kLocalPath;
      }
      it = props.erase(it);
    } else {
      ++it;
    }
  }
  return reserved;
}

Shape Reader::ReadShape(const Entry& e, const std::string& place) {
  const json& o = *e.object;
  Shape shape;
  shape.x = Coordinate(o, "x", place, true) + e.offsetX;
  shape.y = Coordinate(o, "y", place, true) + e.offsetY;
  shape.width = Coordinate(o, "width", place, true);
  shape.height = Coordinate(o, "height", place, true);
  shape.degrees = Coordinate(o, "rotation", place, false);
  // Each is bounded, and so must their sum be.
  if (!WithinWorld(shape.x / ppu_) || !WithinWorld(shape.y / ppu_)) {
    Error(place, "the object's place " + OutsideWorldMessage((shape.x + shape.y) / ppu_));
    // Both go to 0 so that the steps below work with a place inside the world; the error already
    // rules out a tree.
    shape.x = shape.y = 0;
  }
  // The angle stays clockwise, as Tiled gives it, because At works in y-down pixels; Place changes
  // its sign for the tree.
  const float rad = shape.degrees * 3.14159265358979f / 180;
  shape.cosine = std::cos(rad);
  shape.sine = std::sin(rad);
  if (o.contains("polygon")) {
    shape.kind = Shape::Kind::Polygon;
    shape.points = &o["polygon"];
    ReadPoints(shape, place);
  } else if (o.contains("polyline")) {
    shape.kind = Shape::Kind::Polyline;
    shape.points = &o["polyline"];
    ReadPoints(shape, place);
  } else if (Flag(o, "point", false)) {
    shape.kind = Shape::Kind::Point;
    ReadPoint(shape);
  } else {
    // A rectangle has no key of its own, so it is what remains once the other kinds are ruled out.
    shape.kind = Flag(o, "ellipse", false) ? Shape::Kind::Ellipse : Shape::Kind::Rectangle;
    ReadRectangle(shape);
  }
  return shape;
}

// Polygons and polylines: the root stands at the object's origin, the points are handed on.
void Reader::ReadPoints(Shape& shape, const std::string& place) {
  const bool polygon = shape.kind == Shape::Kind::Polygon;
  // Set before the list is checked, so Place has a position even when the points are refused.
  shape.position = ToLevel(shape.x, shape.y);
  if (!shape.points->is_array() || shape.points->size() < (polygon ? 3u : 2u)) {
    Error(place, std::string("expected a list of at least ") + (polygon ? "three" : "two") + " points in \"" +
                     (polygon ? "polygon" : "polyline") + "\"");
    return;
  }
  for (const json& p : *shape.points) {
    // A polygon's points stay in the object's own frame, because Place turns the object itself and
    // turning them here too would apply the rotation twice. At 32 pixels per unit, (32, -64) is
    // handed on as (1, 2). A polyline's points go on as level positions, with the object's place
    // and rotation worked in.
    float px = Coordinate(p, "x", place, true), py = Coordinate(p, "y", place, true);
    Vector2 level = At(shape, px, py);
    shape.extent.push_back(level);
    if (polygon)
      shape.handed.push_back({px / ppu_, -py / ppu_});
    else
      shape.handed.push_back({level.x, level.y});
  }
}

void Reader::ReadPoint(Shape& shape) {
  shape.position = ToLevel(shape.x, shape.y);
  shape.extent.push_back(shape.position);
}

// Rectangles and ellipses: the pivot is the bottom centre, where a character's feet are.
void Reader::ReadRectangle(Shape& shape) {
  const float w = shape.width, h = shape.height;
  // At 32 pixels per unit on a map 320 pixels high, an unturned rectangle of 32 by 64 at (64, 256)
  // has its bottom centre at pixel (80, 320), which is (2.5, 0) in level units. Going through At
  // keeps the pivot on the bottom edge of a turned shape.
  shape.position = At(shape, w / 2, h);
  const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  for (auto& corner : corners) shape.extent.push_back(At(shape, corner[0], corner[1]));
}

// The root's position and turn, and the summary's bounds.
void Reader::Place(const Shape& shape, ObjectTree::ObjectDesc& d, TiledMap::Object& s) {
  s.position = shape.position;
  // Starting from a point of the shape and not from zero keeps the bounds from stretching to the
  // map's corner. With an empty extent, both bounds fall on the position.
  s.min = s.max = shape.extent.empty() ? s.position : shape.extent.front();
  for (Vector2 p : shape.extent) {
    s.min = {std::min(s.min.x, p.x), std::min(s.min.y, p.y)};
    s.max = {std::max(s.max.x, p.x), std::max(s.max.y, p.y)};
  }
  d.position = Vector3{s.position.x, s.position.y, 0};
  // Tiled's clockwise angle is negative where y points up, so 90 becomes -90. Without a turn, the
  // rotation stays unset.
  if (shape.degrees != 0) d.rotation = Vector3{0, 0, -shape.degrees};
}

// An object without a class: only a point may be one, as a marker other objects refer to.
void Reader::ReadMarker(const json& object, const std::vector<Property>& props, const std::string& place) {
  if (!Flag(object, "point", false)) {
    Error(place, "the object has no class (the name of a prefab); only points may go without, as markers");
    return;
  }
  // No prefab stands behind a marker, so each property left after the reserved ones is an error.
  for (const Property& p : props) Error(place + ": property '" + p.name + "'", "a marker point has no components");
}

// The class names the prefab; available gets the component types on its root.
bool Reader::AttachPrefab(ObjectTree::ObjectDesc& d, TiledMap::Object& s, std::vector<const TypeInfo*>& available) {
  // "Coin" becomes "prefabs/Coin.json", while a class with a slash is taken as the path itself and
  // gets no ending added.
  s.prefabPath = s.className.find('/') != std::string::npos ? s.className : "prefabs/" + s.className + ".json";
  std::string error;
  PrefabRef prefab = library_.LoadPrefab(s.prefabPath, &error);
  if (!prefab) {
    Error(s.place, "class '" + s.className + "': " + error);
    return false;
  }
  // The description shares ownership of the tree, which keeps it alive as long as the map's tree
  // refers to it. It must be set before RootTypes runs, which would otherwise list d's own
  // components, still empty at this point.
  d.prefab = prefab.tree();
  d.prefabPath = s.prefabPath;
  RootTypes(d, available);
  return true;
}

// What the shape gives the prefab's settings: collider points, a path, or a collider's size.
void Reader::HandShape(const Shape& shape, const Reserved& reserved, ObjectTree::ObjectDesc& d,
                       const std::vector<const TypeInfo*>& available, const TiledMap::Object& s) {
  switch (shape.kind) {
    case Shape::Kind::Polygon:
      HandPolygon(shape, d, available, s);
      break;
    case Shape::Kind::Polyline:
      HandPolyline(shape, reserved, d, available, s.place);
      break;
    case Shape::Kind::Rectangle:
    case Shape::Kind::Ellipse:
      if (!reserved.keepPrefabSize) HandRectangle(shape, d, available, s.place);
      break;
    case Shape::Kind::Point:
      break;
  }
}

void Reader::HandPolygon(const Shape& shape, ObjectTree::ObjectDesc& d, const std::vector<const TypeInfo*>& available,
                         const TiledMap::Object& s) {
  // Unlike a rectangle, a polygon without a matching collider is an error, as its points would
  // have nowhere to go.
  if (Has(available, "PolygonCollider2D"))
    Override(d, &available, "PolygonCollider2D.points", shape.handed, s.place);
  else
    Error(s.place, "a polygon needs a PolygonCollider2D on prefab '" + s.prefabPath + "'");
}

void Reader::HandPolyline(const Shape& shape, const Reserved& reserved, ObjectTree::ObjectDesc& d,
                          const std::vector<const TypeInfo*>& available, const std::string& place) {
  // The points go through Override like a written property, so a path to an unknown setting is
  // reported the same way, and a property written for that setting still replaces them afterwards.
  if (reserved.pathSetting.empty())
    Error(place, "a polyline needs a property 'path' naming the setting that gets its points (\"Component.setting\")");
  else
    Override(d, &available, reserved.pathSetting,
             reserved.localPath ? Local(shape.handed, shape.position) : shape.handed, place);
}

// A sized rectangle or ellipse sizes the prefab's box or circle collider, unless keepPrefabSize.
void Reader::HandRectangle(const Shape& shape, ObjectTree::ObjectDesc& d, const std::vector<const TypeInfo*>& available,
                           const std::string& place) {
  const float w = shape.width, h = shape.height;
  // An object without a size leaves the prefab's collider as it is, with no error.
  if (!(w > 0 && h > 0)) return;
  // The root stands at the bottom centre, so the collider's centre lies half the height above it:
  // 64 pixels at 32 per unit give (0, 1).
  json offset = {0, h / 2 / ppu_};
  // A circle cannot follow both sides, so the smaller one counts: 64 by 32 pixels at 32 per unit
  // give a radius of 0.5. An ellipse on a prefab without a circle collider is sized as a box; with
  // neither collider, nothing is overridden.
  if (shape.kind == Shape::Kind::Ellipse && Has(available, "CircleCollider2D")) {
    Override(d, &available, "CircleCollider2D.radius", std::min(w, h) / 2 / ppu_, place);
    Override(d, &available, "CircleCollider2D.offset", offset, place);
  } else if (Has(available, "BoxCollider2D")) {
    Override(d, &available, "BoxCollider2D.size", json{w / ppu_, h / ppu_}, place);
    Override(d, &available, "BoxCollider2D.offset", offset, place);
  }
}

void Reader::Run(const json& document) {
  if (!document.is_object()) {
    Error("", std::string("expected a Tiled map (an object) at the top, found ") + document.type_name());
    return;
  }
  // This check and the one for infinite maps only record an error, so the sizes, and the objects
  // if the sizes hold, are still checked in the same load.
  if (auto it = document.find("orientation"); it != document.end() && *it != "orthogonal")
    Error("orientation", "only orthogonal maps are supported, found " + JsonInput::Excerpt(*it));
  if (Flag(document, "infinite", false)) Error("infinite", "infinite maps are not supported");
  int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  // Each size is read, so one load names every one that is wrong, in this order.
  const bool sizedWidth = PositiveInt(document, "width", width);
  const bool sizedHeight = PositiveInt(document, "height", height);
  const bool sizedTileWidth = PositiveInt(document, "tilewidth", tileWidth);
  const bool sizedTileHeight = PositiveInt(document, "tileheight", tileHeight);
  // Without a valid scale no coordinate can be converted, so here the read does stop.
  if (!(sizedWidth && sizedHeight && sizedTileWidth && sizedTileHeight)) return;
  // One tile across is one unit.
  ppu_ = static_cast<float>(tileWidth);
  // Units follow the tile's width alone: ten rows of tiles 32 wide and 16 high make 160 pixels,
  // which is 5 units.
  heightPx_ = static_cast<float>(height) * tileHeight;
  map_.pixelsPerUnit = ppu_;
  map_.size = {static_cast<float>(width) * tileWidth / ppu_, heightPx_ / ppu_};
  if (!WithinWorld(map_.size.x) || !WithinWorld(map_.size.y)) {
    Error("width", "the map's size " + OutsideWorldMessage(std::max(map_.size.x, map_.size.y)));
    return;
  }

  auto layers = document.find("layers");
  if (layers == document.end()) {
    Error("layers", "the map has no layers");
    return;
  }
  // Must come before any property is read: Convert accepts a reference only if ids_ holds the
  // object, and the map's own properties may refer to objects too.
  CollectLayers(*layers, "layers", 0, 0, true);

  auto tree = std::make_shared<ObjectTree>();
  tree->path = map_.path;
  tree->display = map_.display;
  tree->isPrefab = true;
  // This reference holds only as long as no second root is added to the tree.
  ObjectTree::ObjectDesc& root = tree->roots.emplace_back();
  root.name = std::filesystem::path(map_.path).stem().string();
  root.place = "map";
  std::vector<Property> mapProps = ReadProperties(document, "map");
  GatherListItems(mapProps, "map");
  for (const Property& p : mapProps) {
    // "theme" is the one map property without a dot: the level's look, read by the game's
    // LevelTheme (so a map without it keeps the scene's own look).
    if (p.name == kTheme) {
      if (!p.value.is_string())
        Error("map: property 'theme'", "expected a string (meadow, desert or snow)");
      else
        Override(root, nullptr, "LevelTheme.theme", p.value, "map");
      continue;
    }
    // The root is a plain object, so null is passed for the available types, and a property adds
    // its component to the root if it is not there yet.
    Override(root, nullptr, p.name, p.value, "map");
  }

  // Both lists get their full size before reading starts, because ReadObject works through
  // references into them that growing would leave dangling. An index means the same object in
  // entries_, children and objects.
  root.children.resize(entries_.size());
  map_.objects.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) ReadObject(entries_[i], root.children[i], map_.objects[i]);
  // One error withholds the whole tree, while the summaries in map_.objects stay available.
  if (map_.errors.empty()) map_.tree = std::move(tree);
}

}  // namespace

TiledMap TiledMapReader::Read(std::string_view path, const nlohmann::json& document) {
  TiledMap map;
  // The map's folder is the base for its file properties, so without a normalized path nothing of
  // the document is read.
  if (!ContentLibrary::Normalize(path, map.path)) {
    map.path = std::string(path);
    map.display = map.path;
    map.errors.push_back(map.display + ": the map is not inside the content folder");
    return map;
  }
  map.display = library_.Display(map.path);
  // A new Reader for each map, because its entries_ and ids_ are filled during the run and not
  // cleared.
  Reader(library_, map).Run(document);
  return map;
}

// A path that cannot be normalized skips the file and goes on to Read with a null document. Read
// normalizes it again, fails the same way and reports it before looking at the document.
TiledMap TiledMapReader::ReadFile(std::string_view path) {
  std::string rel;
  nlohmann::json document;
  std::string message;
  if (ContentLibrary::Normalize(path, rel) &&
      JsonFile::Read(library_.FullPath(rel), document, message) != JsonFile::Result::Ok) {
    TiledMap map;
    map.path = rel;
    map.display = library_.Display(rel);
    map.errors.push_back(map.display + ": " + message);
    return map;
  }
  return Read(path, document);
}

// Reads the document of an asset load. A load that failed or has not finished gives a map with a
// single error and no tree, and the document is not touched; a failed load's own message is used
// unchanged.
TiledMap TiledMapReader::Read(AssetHandle& handle) {
  if (!handle.succeeded()) {
    TiledMap map;
    map.path = handle.path();
    map.display = library_.Display(handle.path());
    map.errors.push_back(handle.done() ? handle.error() : map.display + ": the load has not finished");
    return map;
  }
  TiledMap map = Read(handle.path(), handle.document());
  // The document loaded but is no usable map, so the errors are passed on to the handle as well as
  // returned in the map.
  if (!map.ok()) handle.Fail(map.error());
  return map;
}

}  // namespace bv

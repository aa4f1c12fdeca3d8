/*
 * Checks how a Tiled map document becomes a tree of prefab objects, and what is reported when it
 * cannot. Most tests build a small JSON map in memory, pass it to the reader, and then look either
 * at the objects it lists or at the live objects made by instantiating its prefab in a World.
 * Prefabs come from a temporary content folder that the fixture fills first, since the reader
 * looks up each object's class there. Two tests use a larger map from the fixtures folder, one
 * read directly and one through the asset loader.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/content/AssetHandle.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/platform/content/TempContent.h"

namespace bv::test {

// Stands in for the level components that take map settings (a path follower, a trigger...).
class TiledProbe : public Component {
  // Its fields cover the kinds of value a map property can set: numbers, text, a list of points,
  // one object reference and a list of them.
  BV_COMPONENT(TiledProbe)
 public:
  int value = 0;
  float speed = 1;
  std::string message;
  std::vector<Vector2> points;
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> targets;
};

BV_DEFINE_COMPONENT(TiledProbe)
void TiledProbe::Describe(TypeBuilder<TiledProbe>& t) {
  // These strings are the part after the dot in a map property, as in "TiledProbe.value". The
  // expected error texts contain them too, so a renamed setting has to change in both places.
  t.Field("value", &TiledProbe::value);
  t.Field("speed", &TiledProbe::speed);
  t.Field("message", &TiledProbe::message);
  t.Field("points", &TiledProbe::points);
  t.Field("target", &TiledProbe::target);
  t.Field("targets", &TiledProbe::targets);
}

namespace {

// A missing fixture reads as an empty string, so the failure appears later, when the map is
// parsed.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(BRENVOLT_TEST_FIXTURES) + "/levels/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares with a tolerance because the positions are floats that have been through scaling and,
// for turned objects, rotation.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// A 10 x 5 tile map (32 px tiles, so 320 x 160 px and 10 x 5 units) around the given objects.
nlohmann::json Map(nlohmann::json objects, nlohmann::json properties = nlohmann::json::array()) {
  // The braces decide the JSON shape: a list of name and value pairs becomes an object, and the
  // extra pair of braces around the layer makes "layers" an array holding that one object. Tests
  // reach it as layers[0].
  return {{"width", 10},
          {"height", 5},
          {"tilewidth", 32},
          {"tileheight", 32},
          {"orientation", "orthogonal"},
          {"properties", properties},
          {"layers", {{{"name", "Objects"}, {"type", "objectgroup"}, {"objects", objects}}}}};
}

class TiledMapReaderTest : public ::testing::Test {
 protected:
  // The library takes the folder's path, and the world takes the log, so both must already exist
  // when these initializers run. The order of the member declarations ensures that, not the order
  // written here.
  TiledMapReaderTest() : library(files.root()), world(log) {
    world.Provide(&library);
    files.Write("prefabs/Block.json", R"({"name": "Block", "components": [{"type": "BoxCollider2D"}]})");
    files.Write("prefabs/Probe.json", R"({"name": "Probe", "components": [{"type": "TiledProbe"}]})");
    files.Write("prefabs/Ramp.json", R"({"name": "Ramp", "components": [{"type": "PolygonCollider2D"}]})");
    files.Write("prefabs/Bouncer.json", R"({"name": "Bouncer", "components": [{"type": "CircleCollider2D"}]})");
    files.Write("prefabs/PortalStart.json", R"({"name": "PortalStart"})");
    files.Write("prefabs/PortalEnd.json", R"({"name": "PortalEnd"})");
  }

  // The path only names the map in messages, where it appears as "content/levels/test.tmj". The
  // document is handed over directly and no such file is written.
  TiledMap Read(const nlohmann::json& document) { return TiledMapReader(library).Read("levels/test.tmj", document); }

  // Declared first so that it is built before the library that reads from it and removed after the
  // library and the world are gone.
  test::TempContent files;
  Log log;
  ContentLibrary library;
  World world;
};

TEST_F(TiledMapReaderTest, FixtureMapBuildsPrefabsMarkersShapesPathsAndRootSettings) {
  files.Write("levels/features.tmj", Fixture("features.tmj"));
  TiledMap map = TiledMapReader(library).ReadFile("levels/features.tmj");
  ASSERT_TRUE(map.ok()) << map.error();
  EXPECT_EQ(map.size.x, 20);
  EXPECT_EQ(map.size.y, 10);
  std::string error;
  SceneObject* level = library.Instantiate(world, map.prefab(), nullptr, std::nullopt, &error);
  ASSERT_NE(level, nullptr) << error;

  // Root: named after the map, its settings from the map's properties.
  EXPECT_EQ(level->name(), "features");
  auto* rootProbe = level->GetComponent<TiledProbe>();
  ASSERT_NE(rootProbe, nullptr);
  EXPECT_EQ(rootProbe->message, "level-wide");

  // One child per object: layer order (groups included), then object order.
  std::vector<std::string> names;
  for (SceneObject* c : level->children()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Start", "Platform", "Target", "Mover", "Slope", "Ball", "End", "Ghost"}));

  SceneObject* target = level->Find("Target");
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->components().empty());  // a plain marker
  ExpectNear({target->transform().position().x, target->transform().position().y}, {10, 5}, "marker");
  // The map stores a reference as an object id. After instantiation it must point at the live
  // object that was built from that id.
  EXPECT_EQ(rootProbe->target.get(), target);

  // Rectangle: at its bottom centre, the rectangle becomes the box.
  SceneObject* platform = level->Find("Platform");
  ExpectNear({platform->transform().position().x, platform->transform().position().y}, {5, 2}, "platform");
  // The object sits at the bottom centre of its rectangle, so the box is raised by half its
  // height: 1 / 2 = 0.5. With the position (5, 2) it covers x 3 to 7 and y 2 to 3.
  ExpectNear(platform->GetComponent<BoxCollider2D>()->size, {4, 1}, "box size");
  ExpectNear(platform->GetComponent<BoxCollider2D>()->offset, {0, 0.5f}, "box offset");

  // Polyline: a path in level units into the setting named by "path"; properties override.
  auto* mover = level->Find("Mover")->GetComponent<TiledProbe>();
  ASSERT_EQ(mover->points.size(), 3u);
  ExpectNear(mover->points[0], {1, 7}, "path 0");
  ExpectNear(mover->points[2], {3, 8}, "path 2");
  EXPECT_EQ(mover->message, "Jump!");
  EXPECT_EQ(mover->value, 20);
  EXPECT_EQ(mover->target.get(), target);

  // Polygon: collider points local to the object, y up.
  auto* slope = level->Find("Slope")->GetComponent<PolygonCollider2D>();
  ASSERT_EQ(slope->points.size(), 3u);
  ExpectNear(slope->points[2], {2, 2}, "polygon");

  // Ellipse: the circle fits the smaller side, standing on the bottom.
  auto* ball = level->Find("Ball")->GetComponent<CircleCollider2D>();
  // The offset equals the radius, which puts the lowest point of the circle exactly at the
  // object's position.
  EXPECT_NEAR(ball->radius, 0.5f, 1e-4);
  ExpectNear(ball->offset, {0, 0.5f}, "circle offset");

  // Tiled 1.9 "class", rotation turned counter-clockwise.
  SceneObject* end = level->Find("End");
  EXPECT_NEAR(end->transform().localEulerAngles().z, 270, 1e-3);  // -90, normalised

  // An invisible layer's objects are built inactive; keepPrefabSize leaves the box alone.
  SceneObject* ghost = level->Find("Ghost");
  EXPECT_FALSE(ghost->activeSelf());
  ExpectNear(ghost->GetComponent<BoxCollider2D>()->size, {1, 1}, "kept size");
}

// How the level loader uses it: the map arrives from the asset loader, a bad map fails the handle.
TEST_F(TiledMapReaderTest, ReadsAnAsynchronousLoadAndFailsTheHandleOnErrors) {
  AssetLoader assets(files.root());
  world.AddSystem(&assets);
  // Makes the loads complete without waiting over several frames, so the single Frame below is
  // enough before the results are checked.
  assets.setWaitForCompletion(true);
  files.Write("levels/features.tmj", Fixture("features.tmj"));
  files.Write("levels/bad.tmj", Map(nlohmann::json::array({{{"id", 3}, {"type", "Nope"}, {"point", true}}})).dump());
  SceneObject* level = nullptr;
  std::string badError;
  // The callback writes to a local by reference, so it has to run before this test returns. The
  // level is built inside it, while the handle is at hand.
  assets.Load("levels/features.tmj", [&](AssetHandle& handle) {
    TiledMap map = TiledMapReader(library).Read(handle);
    if (map.ok()) level = library.Instantiate(world, map.prefab());
  });
  // The returned map is dropped on purpose: the Failed status and the error text checked below
  // must come from Read acting on the handle.
  auto bad = assets.Load("levels/bad.tmj", [&](AssetHandle& handle) { TiledMapReader(library).Read(handle); });
  world.Frame(1.0 / 60);
  // The loader is a local and is destroyed before the fixture's world, so the world must let go of
  // its pointer first.
  world.RemoveSystem(&assets);
  ASSERT_NE(level, nullptr);
  // The same eight objects that the fixture test lists by name.
  EXPECT_EQ(level->children().size(), 8u);
  EXPECT_EQ(bad->status(), AssetStatus::Failed);
  EXPECT_EQ(bad->error(), "content/levels/bad.tmj: object 3: class 'Nope': missing prefab file 'prefabs/Nope.json'");
}

TEST_F(TiledMapReaderTest, ConvertsPixelsYDownToUnitsYUp) {
  using nlohmann::json;
  struct Case {
    const char* what;
    json object;
    // The min and max are the corners of the upright box around the object, in level units and
    // after rotation.
    Vector2 position, min, max;
    float rotation;
  };
  // With 32 px tiles and a height of 5, x becomes x / 32 and y becomes 5 - y / 32, so pixel (64,
  // 160) is (2, 0). In the turned case the corner (64, 64) is (2, 3). A clockwise quarter turn
  // sends the 2 unit width downwards and the 1 unit height to the left, covering x 1 to 2 and y 1
  // to 3, and the middle of the former bottom edge lands on (1, 2). Clockwise in Tiled is a
  // negative angle here, hence -90.
  const Case cases[] = {
      {"point at the top-left corner", {{"point", true}, {"x", 0}, {"y", 0}}, {0, 5}, {0, 5}, {0, 5}, 0},
      {"point on the ground", {{"point", true}, {"x", 64}, {"y", 160}}, {2, 0}, {2, 0}, {2, 0}, 0},
      {"rectangle: bottom centre", {{"x", 32}, {"y", 96}, {"width", 64}, {"height", 32}}, {2, 1}, {1, 1}, {3, 2}, 0},
      {"rectangle turned 90 clockwise about its top-left",
       {{"x", 64}, {"y", 64}, {"width", 64}, {"height", 32}, {"rotation", 90}},
       {1, 2},
       {1, 1},
       {2, 3},
       -90},
      {"polygon: its origin",
       {{"x", 32}, {"y", 160}, {"polygon", {{{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 0}}, {{"x", 32}, {"y", -32}}}}},
       {1, 0},
       {1, 0},
       {2, 1},
       0},
  };
  for (const Case& c : cases) {
    json object = c.object;
    object["id"] = 1;
    // A polygon is accepted only on a prefab with a PolygonCollider2D, so that case needs Ramp.
    // The others use a prefab without components, leaving just the placement to test.
    object["type"] = object.contains("polygon") ? "Ramp" : "PortalStart";
    TiledMap map = Read(Map(json::array({object})));
    ASSERT_TRUE(map.ok()) << c.what << ": " << map.error();
    ASSERT_EQ(map.objects.size(), 1u);
    ExpectNear(map.objects[0].position, c.position, c.what);
    ExpectNear(map.objects[0].min, c.min, std::string(c.what) + " (min)");
    ExpectNear(map.objects[0].max, c.max, std::string(c.what) + " (max)");
    // Rotation is optional in the tree, and an absent one counts as 0, so unturned objects may
    // leave it out.
    const auto& d = map.tree->roots[0].children[0];
    EXPECT_NEAR(d.rotation ? d.rotation->z : 0, c.rotation, 1e-4) << c.what;
  }
  // A layer's offset moves its objects.
  json offset = Map(json::array({{{"id", 1}, {"type", "PortalStart"}, {"point", true}, {"x", 0}, {"y", 160}}}));
  // 32 px is one tile, so the point at x 0 moves to x 1 while its y stays on the ground.
  offset["layers"][0]["offsetx"] = 32;
  ExpectNear(Read(offset).objects[0].position, {1, 0}, "layer offset");
}

// Tiled has no list properties: a designer adds one property per item, and Tiled sorts them by name.
TEST_F(TiledMapReaderTest, ListItemsGatherByNumberAndALocalPathIsRelativeToItsOrigin) {
  using nlohmann::json;
  auto item = [](const std::string& name, int id) { return json{{"name", name}, {"type", "object"}, {"value", id}}; };
  json objects = json::array();
  // Markers M1 to M11 have ids equal to their numbers, so a resolved name tells which id was used.
  for (int id = 1; id <= 11; ++id)
    objects.push_back({{"id", id}, {"name", "M" + std::to_string(id)}, {"point", true}, {"x", 0}, {"y", 0}});
  // The items are out of order and have gaps. They are sorted by number and packed together: 0, 2
  // and 10 give ids 1, 3 and 11, so the list has three entries, not eleven. Sorting the names as
  // text would put [10] before [2] and give M1, M11, M3.
  json props = json::array(
      {item("TiledProbe.targets[10]", 11), item("TiledProbe.targets[2]", 3), item("TiledProbe.targets[0]", 1)});
  objects.push_back({{"id", 20},
                     {"name", "Lift"},
                     {"type", "Probe"},
                     {"x", 64},
                     {"y", 96},
                     {"polyline", {{{"x", 0}, {"y", 0}}, {{"x", 64}, {"y", 0}}, {{"x", 64}, {"y", -32}}}},
                     {"properties", props}});
  // Relies on Lift being the last object added. The value names the setting that receives the
  // points.
  objects.back()["properties"].push_back({{"name", "localPath"}, {"type", "string"}, {"value", "TiledProbe.points"}});
  TiledMap map = Read(Map(objects));
  ASSERT_TRUE(map.ok()) << map.error();
  std::string error;
  SceneObject* level = library.Instantiate(world, map.prefab(), nullptr, std::nullopt, &error);
  ASSERT_NE(level, nullptr) << error;
  auto* lift = level->Find("Lift")->GetComponent<TiledProbe>();
  std::vector<std::string> names;
  // An unresolved reference becomes "-", so it shows up in the comparison and is not dereferenced.
  for (auto& t : lift->targets) names.push_back(t ? t->name() : "-");
  EXPECT_EQ(names, (std::vector<std::string>{"M1", "M3", "M11"}));
  ASSERT_EQ(lift->points.size(), 3u);
  // The points are measured from the object's origin: 64 px right is 2 units, and -32 px in y is 1
  // unit up. In level units the same path would start at (2, 2), the position checked last.
  ExpectNear(lift->points[0], {0, 0}, "local 0");
  ExpectNear(lift->points[1], {2, 0}, "local 1");
  ExpectNear(lift->points[2], {2, 1}, "local 2");
  ExpectNear({lift->transform().position().x, lift->transform().position().y}, {2, 2}, "origin");
}

// The map property "theme" is the one bare name a map may carry (the level's look; what it sets is
// tested with LevelTheme); any other name without a dot is an error.
TEST_F(TiledMapReaderTest, TheThemeMapPropertyIsTheOneBareNameAllowed) {
  using nlohmann::json;
  const json theme = json::array({{{"name", "theme"}, {"type", "string"}, {"value", "desert"}}});
  // The map has no objects, so the property alone decides whether the result is ok.
  const TiledMap themed = Read(Map(json::array(), theme));
  EXPECT_TRUE(themed.ok()) << themed.error();
  const json mood = json::array({{{"name", "mood"}, {"type", "string"}, {"value", "calm"}}});
  EXPECT_NE(Read(Map(json::array(), mood)).error().find("map: property 'mood'"), std::string::npos);
}

TEST_F(TiledMapReaderTest, ErrorsNameTheMapTheObjectAndTheProperty) {
  using nlohmann::json;
  // Builds a property list with a single entry. The value is plain JSON, so a case can pair a
  // declared type with a value that does not match it, such as "int" with "ten".
  auto prop = [](const char* name, const char* type, json value) {
    return json::array({{{"name", name}, {"type", type}, {"value", value}}});
  };
  // Wraps properties in one valid Probe point, so that the property is the only thing wrong with
  // the map.
  auto probe = [](json properties) {
    return json::array({{{"id", 7},
                         {"name", "P"},
                         {"type", "Probe"},
                         {"point", true},
                         {"x", 0},
                         {"y", 0},
                         {"properties", properties}}});
  };
  // The start of most expected messages. An object without a name is reported by its id alone, as
  // the case with the repeated id shows.
  const std::string at = "content/levels/test.tmj: object 7 'P'";
  struct Case {
    json map;
    std::string error;
  };
  // Each case is compared with the first error, word for word. Similar mistakes have separate
  // messages: "Missing" is no known component at all, while BoxCollider2D is known but absent from
  // the Probe prefab. A property on the map itself is reported under "map" and not under an
  // object.
  const Case cases[] = {
      {Map(json::array({{{"id", 7}, {"name", "P"}, {"type", "Nope"}, {"point", true}}})),
       at + ": class 'Nope': missing prefab file 'prefabs/Nope.json'"},
      {Map(json::array({{{"id", 7}, {"name", "P"}, {"x", 1}, {"width", 3}, {"height", 3}}})),
       at + ": the object has no class (the name of a prefab); only points may go without, as markers"},
      {Map(probe(prop("Missing.value", "int", 1))), at + ": property 'Missing.value': unknown component 'Missing'"},
      {Map(probe(prop("TiledProbe.nope", "int", 1))),
       at + ": property 'TiledProbe.nope': unknown setting 'nope' of TiledProbe"},
      {Map(probe(prop("BoxCollider2D.size", "float", 1))),
       at + ": property 'BoxCollider2D.size': prefab 'prefabs/Probe.json' has no BoxCollider2D"},
      {Map(probe(prop("value", "int", 1))),
       at + ": property 'value': expected a name \"Component.setting\" or one of keepPrefabSize, path, localPath"},
      {Map(probe(prop("TiledProbe.value", "int", "ten"))),
       at + ": property 'TiledProbe.value': expected a whole number for a property of type 'int', found string"},
      {Map(probe(prop("TiledProbe.value", "class", json::object()))),
       at + ": property 'TiledProbe.value': unsupported property type 'class'"},
      {Map(probe(prop("TiledProbe.target", "object", 42))),
       at + ": property 'TiledProbe.target': refers to object 42, which is not in the map"},
      {Map(probe(prop("TiledProbe.speed", "file", "../../../x.png"))),
       at + ": property 'TiledProbe.speed': file '../../../x.png' is not inside the content folder"},
      {Map(json::array({{{"id", 7},
                         {"name", "P"},
                         {"type", "Probe"},
                         {"polyline", {{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}}}}})),
       at + ": a polyline needs a property 'path' naming the setting that gets its points (\"Component.setting\")"},
      {Map(json::array({{{"id", 7},
                         {"name", "P"},
                         {"type", "Probe"},
                         {"polygon", {{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}, {{"x", 1}, {"y", 1}}}}}})),
       at + ": a polygon needs a PolygonCollider2D on prefab 'prefabs/Probe.json'"},
      {Map(probe(prop("TiledProbe.targets[first]", "object", 0))),
       at + ": property 'TiledProbe.targets[first]': expected a list item \"Component.setting[N]\" with N a whole "
            "number"},
      {Map(probe(json::array({{{"name", "TiledProbe.points"}, {"type", "string"}, {"value", ""}},
                              {{"name", "TiledProbe.points[0]"}, {"type", "int"}, {"value", 1}}}))),
       at + ": property 'TiledProbe.points': is given both whole and as list items"},
      {Map(json::array(
           {{{"id", 7},
             {"name", "P"},
             {"type", "Probe"},
             {"polyline", {{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}}},
             {"properties",
              json::array({{{"name", "path"}, {"type", "string"}, {"value", "TiledProbe.points"}},
                           {{"name", "localPath"}, {"type", "string"}, {"value", "TiledProbe.points"}}})}}})),
       at + ": property 'localPath': give either 'path' or 'localPath', not both"},
      {Map(json::array(), prop("TiledProbe.nope", "int", 1)),
       "content/levels/test.tmj: map: property 'TiledProbe.nope': unknown setting 'nope' of TiledProbe"},
      {Map(json::array({{{"id", 7}, {"type", "Probe"}}, {{"id", 7}, {"type", "Probe"}}})),
       "content/levels/test.tmj: layer 'Objects': object 7: the id is used twice in this map"},
      {json{{"width", 10}, {"height", 5}, {"tileheight", 32}, {"layers", json::array()}},
       "content/levels/test.tmj: tilewidth: expected a positive whole number"},
      {[] {
         // Map always writes an object layer, so the lambda changes the finished document and is
         // called on the spot to fit into the table.
         json m = Map(json::array());
         m["layers"][0]["type"] = "tilelayer";
         return m;
       }(),
       "content/levels/test.tmj: layer 'Objects': layer type 'tilelayer' is not supported (use object layers)"},
      {[] {
         json m = Map(json::array());
         m["layers"] = 5;
         return m;
       }(),
       "content/levels/test.tmj: layers: expected a list of layers, found number"},
      {json::array({1, 2}), "content/levels/test.tmj: expected a Tiled map (an object) at the top, found array"},
  };
  for (const Case& c : cases) {
    TiledMap map = Read(c.map);
    EXPECT_FALSE(map.ok()) << c.error;
    // A map with errors yields a prefab without a tree, so a partly read level is never handed on.
    EXPECT_EQ(map.prefab().tree(), nullptr);
    ASSERT_FALSE(map.errors.empty()) << c.error;
    // Only the first error is fixed by the test; a map may report more after it.
    EXPECT_EQ(map.errors.front(), c.error);
  }

  // Wrong-typed fields anywhere read as defaults or errors, never as a throw.
  json odd = Map(json::array({{{"id", 1},
                               {"name", 5},
                               {"type", "Probe"},
                               {"visible", "no"},
                               {"point", 1},
                               {"x", "left"},
                               {"polygon", json::array({1, 2})},
                               {"properties", json::array({3})}}}));
  // The layer's own fields and a map field get wrong types as well, so each level of the document
  // is covered. nlohmann::json throws when a value is converted to a type it does not hold, so the
  // reader must check types before it converts.
  odd["layers"][0]["name"] = json::array();
  odd["layers"][0]["visible"] = 0;
  odd["infinite"] = "no";
  EXPECT_NO_THROW(Read(odd));

  // Values are checked when the tree builds, and the message still names the object and setting.
  TiledMap map = Read(Map(probe(prop("TiledProbe.value", "float", 2.5))));
  ASSERT_TRUE(map.ok()) << map.error();
  std::string error;
  EXPECT_EQ(library.Instantiate(world, map.prefab(), nullptr, std::nullopt, &error), nullptr);
  EXPECT_NE(error.find(at + "/components/TiledProbe/settings/value: "), std::string::npos) << error;
}

}  // namespace
}  // namespace bv::test

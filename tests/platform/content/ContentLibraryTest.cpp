/*
 * Writes small scene, prefab and document files into a temporary content folder, loads them
 * through ContentLibrary, and checks the resulting objects, settings and error texts. Scenes go
 * through LoadScene, which lends the world a loader for a single load; prefabs, documents and
 * clones are asked of the library directly. ContentProbe records in Awake what was already bound,
 * so the tests can check order as well as values. Its counter is static and shared by the tests,
 * so it has to be reset before a count means anything. Refusals run as a table through one
 * parameterized test, the other behaviours as tests of their own.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/content/ContentProbe.h"
#include "tests/platform/content/TempContent.h"

namespace bv {
namespace {

using test::ContentMarker;
using test::ContentProbe;

// GoogleTest builds a new fixture for each test, so the files, the library's cache and the world
// start empty every time.
class ContentLibraryTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, whatever the order here: the library needs the
  // folder's root and the world needs the log, so both must be declared after what they use.
  ContentLibraryTest() : library(files.root()), world(log) {
    world.Provide(&library);
    // Static state outlives the fixture. Without this reset a probe woken in an earlier test of
    // the same process would push the first awakeOrder past 1.
    ContentProbe::awakeCount = 0;
  }

  // Loads scenes/S.json as the current scene.
  bool LoadScene(std::string* error = nullptr) {
    // The loader lives only as long as this call, and the world is given its address, so it must
    // be unset again before returning.
    ContentSceneLoader loader(library);
    world.SetSceneLoader(&loader);
    bool ok = world.LoadSceneNow("S", error);
    // Runs after a failed load too, which is why the result waits in ok: an early return would
    // leave the world pointing at a destroyed loader.
    world.SetSceneLoader(nullptr);
    return ok;
  }

  test::TempContent files;
  Log log;
  ContentLibrary library;  // systems outlive the world that calls them
  World world;
};

// The player comes first in the file and refers forward to the floor, by path and by id, while the
// floor refers back to the player. Neither order of building would do on its own: references can
// only be resolved once both objects exist.
TEST_F(ContentLibraryTest, SceneBuildsTreeBindsSettingsBeforeAwakeAndResolvesReferences) {
  files.Write("scenes/S.json", R"({
    "layers": ["Ground"],
    "objects": [
      {"id": "player", "name": "Player", "tag": "Player", "position": [1, 2], "rotation": 90, "scale": [2, 3],
       "components": [{"type": "ContentProbe", "settings": {
          "speed": 4.5, "count": 3, "label": "hero", "items": [1, 2],
          "other": "World/Floor", "peer": {"ref": "floor"}}}],
       "children": [{"name": "Hand", "active": false, "components": [{"type": "ContentMarker", "enabled": false}]}]},
      {"name": "World", "children": [
        {"id": "floor", "name": "Floor", "layer": "Ground",
         "components": [{"type": "ContentProbe", "settings": {"speed": 7, "other": {"ref": "player"}}}]}]}
    ]})");
  std::string error;
  ASSERT_TRUE(LoadScene(&error)) << error;

  // Only the entries of the top-level list become roots; Hand and Floor hang below theirs.
  ASSERT_EQ(world.roots().size(), 2u);
  SceneObject* player = world.roots()[0];
  SceneObject* floor = world.roots()[1]->Find("Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->sceneId(), world.sceneId());
  // The file gives two numbers, and z is filled in: 0 for a position, 1 for a scale.
  EXPECT_EQ(player->transform().localPosition(), (Vector3{1, 2, 0}));
  // A single number is a turn about z in degrees. It is compared with a tolerance because the
  // angle read back need not be exactly 90.
  EXPECT_NEAR(player->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(player->transform().localScale(), (Vector3{2, 3, 1}));
  EXPECT_EQ(floor->layer(), world.layers().NameToLayer("Ground"));

  SceneObject* hand = player->Find("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_FALSE(hand->GetComponent<ContentMarker>()->enabled());

  auto* p = player->GetComponent<ContentProbe>();
  auto* f = floor->GetComponent<ContentProbe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->label, "hero");
  EXPECT_EQ(p->items, (std::vector<int>{1, 2}));
  // A path starts at the name of a root object, here World, and goes down by child names.
  EXPECT_EQ(p->other.get(), floor);
  // The id names an object, but the field holds a component, so the reference ends at the
  // ContentProbe on that object.
  EXPECT_EQ(p->peer.get(), f);
  EXPECT_EQ(f->other.get(), player);
  // The player wakes first, yet already sees the floor's settings and its own.
  EXPECT_EQ(p->awakeOrder, 1);
  EXPECT_FLOAT_EQ(p->awakeSpeed, 4.5f);
  // The other possible values tell what went wrong: -1 means peer was still empty in Awake, and 1,
  // the default speed, means it was resolved before the floor's settings were bound.
  EXPECT_FLOAT_EQ(p->awakePeerSpeed, 7.f);
  EXPECT_EQ(p->awakeOtherName, "Floor");
}

// One refused scene. The label names the test, and expected is a part of the message, so a row may
// leave out the beginning, as DanglingPath does with the file name.
struct ErrorCase {
  const char* label;
  const char* scene;
  const char* prefabA;  // prefabs/A.json, when the case needs one
  const char* prefabB;  // prefabs/B.json
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; otherwise
// it would print the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.label; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContentErrorTest : public ContentLibraryTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrorTest, RefusesTheWholeFileAndNamesFileAndPlace) {
  const ErrorCase& c = GetParam();
  files.Write("scenes/S.json", c.scene);
  if (c.prefabA) files.Write("prefabs/A.json", c.prefabA);
  if (c.prefabB) files.Write("prefabs/B.json", c.prefabB);

  std::string error;
  EXPECT_FALSE(LoadScene(&error));
  // The whole message is printed on a mismatch, since the search alone would not show how it
  // differs.
  EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  EXPECT_TRUE(world.roots().empty());
  // The valid first object of each scene carries a probe, so any object woken before the error was
  // found would make this count at least 1.
  EXPECT_EQ(ContentProbe::awakeCount, 0);
}

// A valid object first in every scene: it must not survive the refusal either.
#define OK_OBJECT R"({"name": "Fine", "components": [{"type": "ContentProbe"}]})"

// OK_OBJECT is a macro because adjacent string literals are joined at compile time, which a
// variable could not do. Labels become test name suffixes, so they must be unique and hold only
// letters, digits and underscores. Places are built from object names: key 'sped' on A's probe
// gives objects/A/components/ContentProbe/settings/sped. An error inside a prefab names the
// prefab's file first and then the instances from the inside out: for B placed by A/C and A placed
// by objects/P, the message lists A.json before S.json. An override without a path is placed by
// its index, #0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    ::testing::Values(
        ErrorCase{"MalformedJson", R"({"objects": [)" OK_OBJECT R"(,})", nullptr, nullptr,
                  "content/scenes/S.json: malformed JSON: parse error at line 1"},
        ErrorCase{"UnknownComponent",
                  R"({"objects": [)" OK_OBJECT R"(, {"name": "A", "components": [{"type": "Nope"}]}]})", nullptr,
                  nullptr, "content/scenes/S.json: objects/A/components/Nope: unknown component type 'Nope'"},
        ErrorCase{"UnknownSetting",
                  R"({"objects": [)" OK_OBJECT
                  R"(, {"name": "A", "components": [{"type": "ContentProbe", "settings": {"sped": 1}}]}]})",
                  nullptr, nullptr,
                  "content/scenes/S.json: objects/A/components/ContentProbe/settings/sped: unknown setting 'sped'"},
        ErrorCase{
            "WrongValueType",
            R"({"objects": [)" OK_OBJECT
            R"(, {"name": "A", "components": [{"type": "ContentProbe", "settings": {"speed": "fast"}}]}]})",
            nullptr, nullptr,
            "content/scenes/S.json: objects/A/components/ContentProbe/settings/speed: expected a number, found string"},
        ErrorCase{
            "DanglingId",
            R"({"objects": [)" OK_OBJECT
            R"(, {"name": "A", "components": [{"type": "ContentProbe", "settings": {"other": {"ref": "ghost"}}}]}]})",
            nullptr, nullptr,
            "content/scenes/S.json: objects/A/components/ContentProbe/settings/other: no object with id 'ghost'"},
        ErrorCase{
            "DanglingPath",
            R"({"objects": [)" OK_OBJECT
            R"(, {"name": "A", "components": [{"type": "ContentProbe", "settings": {"other": "Fine/Missing"}}]}]})",
            nullptr, nullptr, "settings/other: no object at path 'Fine/Missing' in this file"},
        ErrorCase{
            "MissingComponentOnReference",
            R"({"objects": [)" OK_OBJECT
            R"(, {"name": "A", "children": [{"name": "Bare"}], "components": [{"type": "ContentProbe", "settings": {"peer": "A/Bare"}}]}]})",
            nullptr, nullptr, "settings/peer: object 'Bare' has no ContentProbe"},
        ErrorCase{"UnknownLayer", R"({"objects": [)" OK_OBJECT R"(, {"name": "A", "layer": "Nowhere"}]})", nullptr,
                  nullptr, "content/scenes/S.json: objects/A/layer: unknown layer 'Nowhere'"},
        ErrorCase{"MissingPrefab", R"({"objects": [)" OK_OBJECT R"(, {"name": "P", "prefab": "prefabs/Nope.json"}]})",
                  nullptr, nullptr, "content/scenes/S.json: objects/P: missing prefab file 'prefabs/Nope.json'"},
        ErrorCase{"PrefabCycle", R"({"objects": [)" OK_OBJECT R"(, {"name": "P", "prefab": "prefabs/A.json"}]})",
                  R"({"name": "A", "children": [{"prefab": "prefabs/B.json"}]})",
                  R"({"name": "B", "children": [{"name": "Loop", "prefab": "prefabs/A.json"}]})",
                  "content/prefabs/B.json: B/Loop: prefab cycle: prefabs/A.json -> prefabs/B.json -> prefabs/A.json"},
        ErrorCase{"BadValueInsidePrefab",
                  R"({"objects": [)" OK_OBJECT R"(, {"name": "P", "prefab": "prefabs/A.json"}]})",
                  R"({"name": "A", "components": [{"type": "ContentProbe", "settings": {"count": "x"}}]})", nullptr,
                  "content/prefabs/A.json: A/components/ContentProbe/settings/count: expected an integer, found string "
                  "(instance at content/scenes/S.json: objects/P)"},
        ErrorCase{"BadValueInsideNestedPrefab",
                  R"({"objects": [)" OK_OBJECT R"(, {"name": "P", "prefab": "prefabs/A.json"}]})",
                  R"({"name": "A", "children": [{"name": "C", "prefab": "prefabs/B.json"}]})",
                  R"({"name": "B", "components": [{"type": "ContentProbe", "settings": {"count": "x"}}]})",
                  "content/prefabs/B.json: B/components/ContentProbe/settings/count: expected an integer, found string "
                  "(instance at content/prefabs/A.json: A/C, instance at content/scenes/S.json: objects/P)"},
        ErrorCase{"OverrideOfAbsentComponent",
                  R"({"objects": [)" OK_OBJECT
                  R"(, {"name": "P", "prefab": "prefabs/A.json", "components": [{"type": "ContentMarker"}]}]})",
                  R"({"name": "A", "components": [{"type": "ContentProbe"}]})", nullptr,
                  "objects/P/components/ContentMarker: prefab 'prefabs/A.json' has no ContentMarker to override"},
        ErrorCase{"UnknownKey", R"({"objects": [)" OK_OBJECT R"(, {"name": "A", "positon": [1, 2]}]})", nullptr,
                  nullptr, "content/scenes/S.json: objects/A: unknown key 'positon'"},
        ErrorCase{
            "OverridePathNotInPrefab",
            R"({"objects": [)" OK_OBJECT
            R"(, {"name": "P", "prefab": "prefabs/A.json", "overrides": [{"path": "Body/Eye", "components": []}]}]})",
            R"({"name": "A", "children": [{"name": "Body", "children": [{"name": "Ear"}]}]})", nullptr,
            "content/scenes/S.json: objects/P/overrides/Body/Eye: prefab 'prefabs/A.json' has no object at 'Body/Eye'"},
        // An unnamed instance is placed by its prefab root's name.
        ErrorCase{
            "OverrideOfAbsentComponentBelow",
            R"({"objects": [)" OK_OBJECT
            R"(, {"prefab": "prefabs/A.json", "overrides": [{"path": "Body", "components": [{"type": "ContentMarker"}]}]}]})",
            R"({"name": "A", "children": [{"name": "Body", "components": [{"type": "ContentProbe"}]}]})", nullptr,
            "content/scenes/S.json: objects/A/overrides/Body/components/ContentMarker: object 'Body' of prefab "
            "'prefabs/A.json' has no ContentMarker to override"},
        ErrorCase{
            "BadValueInOverride",
            R"({"objects": [)" OK_OBJECT
            R"(, {"name": "P", "prefab": "prefabs/A.json", "overrides": [{"path": "Body", "components": [)"
            R"({"type": "ContentProbe", "settings": {"other": "P/Nope"}}]}]}]})",
            R"({"name": "A", "children": [{"name": "Body", "components": [{"type": "ContentProbe"}]}]})", nullptr,
            "content/scenes/S.json: objects/P/overrides/Body/components/ContentProbe/settings/other: no object at "
            "path 'P/Nope' in this file"},
        ErrorCase{"OverridesOnAPlainObject",
                  R"({"objects": [)" OK_OBJECT R"(, {"name": "A", "overrides": [{"path": "B"}]}]})", nullptr, nullptr,
                  "content/scenes/S.json: objects/A/overrides: only a prefab instance has overrides"},
        ErrorCase{"OverrideWithoutPath",
                  R"({"objects": [)" OK_OBJECT
                  R"(, {"name": "P", "prefab": "prefabs/A.json", "overrides": [{"components": []}]}]})",
                  R"({"name": "A"})", nullptr,
                  "content/scenes/S.json: objects/P/overrides/#0/path: expected the path of an object below the "
                  "instance root"}),
    [](const auto& info) { return std::string(info.param.label); });

// Scenes are read on every load but parsed again only when their text changed: a rewrite of the
// same size within the same clock tick is seen.
TEST_F(ContentLibraryTest, ASceneIsParsedAgainOnlyWhenItsTextChanges) {
  files.Write("scenes/S.json", R"({"objects": [{"name": "A"}]})");
  // Parsing needs no world, so the cache can be checked here without building any objects.
  const auto first = library.ParseScene("scenes/S.json");
  ASSERT_TRUE(first);
  // An equal handle shows that the kept tree was returned, not a second one parsed from the same
  // text.
  EXPECT_EQ(library.ParseScene("scenes/S.json"), first);
  files.Write("scenes/S.json", R"({"objects": [{"name": "B"}]})");
  // The loader works on the same library as the calls above, so a stale tree would show up here as
  // a root named A.
  ASSERT_TRUE(LoadScene());
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0]->name(), "B");

  // A scene that failed is no tree to keep: once its prefab is there (and the cache forgets the
  // failure), the same text builds.
  files.Write("scenes/S.json", R"({"objects": [{"prefab": "prefabs/P.json"}]})");
  std::string error;
  // Prefabs are looked up while the scene is parsed, so a missing one is reported before any world
  // is involved.
  EXPECT_FALSE(library.ParseScene("scenes/S.json", &error));
  EXPECT_NE(error.find("missing prefab file 'prefabs/P.json'"), std::string::npos) << error;
  files.Write("prefabs/P.json", R"({"name": "P"})");
  // The missing prefab is remembered as a failure, so writing the file is not enough; without this
  // call the load below would still be refused.
  library.ClearCache();
  ASSERT_TRUE(LoadScene(&error)) << error;
  EXPECT_EQ(world.roots()[0]->name(), "P");
}

TEST_F(ContentLibraryTest, ADocumentIsParsedAgainOnlyWhenItsTextChanges) {
  // Document takes the full path of the file, unlike ParseScene and LoadPrefab, which take one
  // relative to the content folder.
  const std::string file = files.root() + "/skins/S.json";
  files.Write("skins/S.json", R"({"a": 1})");
  std::string error;
  const auto first = library.Document(file, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(library.Document(file, error), first);
  files.Write("skins/S.json", R"({"a": 2})");
  const auto changed = library.Document(file, error);
  ASSERT_TRUE(changed) << error;
  // Reading the value, not just comparing handles, shows that the new text was parsed.
  EXPECT_EQ((*changed)["a"], 2);
  files.Write("skins/S.json", R"({"a": )");
  EXPECT_FALSE(library.Document(file, error));
  // Searching backwards from position 0 can only match at the very start, so this also checks that
  // no file name is put before the message.
  EXPECT_EQ(error.rfind("malformed JSON: parse error", 0), 0u) << error;
  files.Remove("skins/S.json");
  // The file is looked for on each call, so the tree parsed earlier does not stand in for a file
  // that is gone.
  EXPECT_FALSE(library.Document(file, error));
  EXPECT_EQ(error, "file not found");
}

TEST_F(ContentLibraryTest, PrefabCopiesAreDeepWithInternalReferencesRemapped) {
  // The root refers to its child once by id and once by path. The path starts at the prefab root's
  // own name, as paths in a scene start at a scene root.
  files.Write("prefabs/Enemy.json", R"({
    "name": "Enemy", "position": [5, 5],
    "components": [{"type": "ContentProbe", "settings": {"speed": 2, "other": {"ref": "eye"}, "peer": "Enemy/Eye"}}],
    "children": [{"id": "eye", "name": "Eye", "components": [{"type": "ContentProbe", "settings": {"speed": 9}}]}]})");
  PrefabRef prefab = library.LoadPrefab("prefabs/Enemy.json");
  ASSERT_TRUE(prefab);
  SceneObject* holder = world.CreateObject("Holder");
  // The holder stands away from the origin so that world and local positions differ in the check
  // below.
  holder->transform().setPosition({10, 0, 0});

  SceneObject* a = library.Instantiate(world, prefab, holder, Vector3{1, 1, 0});
  // Parsed once: the file is no longer needed for further copies.
  files.Remove("prefabs/Enemy.json");
  // This overload takes the path and finds the prefab already loaded above. A parsed prefab is
  // served without its file, whereas a document is not.
  SceneObject* b = library.Instantiate(world, "prefabs/Enemy.json");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Loading by path and instantiating by path share one entry.
  EXPECT_EQ(library.cachedPrefabCount(), 1u);

  EXPECT_EQ(a->parent(), holder);
  // The position argument is in world space: taken as local to the holder at x = 10, it would have
  // put the copy at (11, 1, 0).
  EXPECT_EQ(a->transform().position(), (Vector3{1, 1, 0}));
  EXPECT_EQ(b->parent(), nullptr);
  // With no position given, the prefab's own one stands.
  EXPECT_EQ(b->transform().position(), (Vector3{5, 5, 0}));
  for (SceneObject* copy : {a, b}) {
    auto* probe = copy->GetComponent<ContentProbe>();
    SceneObject* eye = copy->Find("Eye");
    ASSERT_NE(eye, nullptr);
    // Each copy must point at its own Eye; references left on a shared object would fail for at
    // least one of the two.
    EXPECT_EQ(probe->other.get(), eye);
    EXPECT_EQ(probe->peer.get(), eye->GetComponent<ContentProbe>());
    EXPECT_FLOAT_EQ(probe->awakePeerSpeed, 9.f);
  }
  EXPECT_NE(a->Find("Eye"), b->Find("Eye"));
}

TEST_F(ContentLibraryTest, InstanceOverridesApplyAndSceneReachesIntoInstances) {
  // The prefab is inactive, so an instance is active only if the scene's value replaces this one.
  files.Write("prefabs/Coin.json", R"({"name": "Coin", "active": false,
    "components": [{"type": "ContentProbe", "settings": {"speed": 1, "count": 10}}], "children": [{"name": "Shine"}]})");
  files.Write("scenes/S.json", R"({"objects": [
    {"id": "gold", "prefab": "prefabs/Coin.json", "name": "Gold", "active": true, "position": [3, 0],
     "components": [{"type": "ContentProbe", "settings": {"count": 50}}], "children": [{"name": "Extra"}]},
    {"name": "Watcher", "components": [{"type": "ContentProbe", "settings": {"other": "Gold/Shine", "peer": {"ref": "gold"}}}]}]})");
  std::string error;
  ASSERT_TRUE(LoadScene(&error)) << error;
  SceneObject* gold = world.roots()[0];
  EXPECT_EQ(gold->name(), "Gold");
  EXPECT_TRUE(gold->activeSelf());
  EXPECT_EQ(gold->transform().localPosition(), (Vector3{3, 0, 0}));
  // Settings are merged one by one: the scene changes count from 10 to 50 and leaves speed out, so
  // the prefab's 1 remains.
  EXPECT_EQ(gold->GetComponent<ContentProbe>()->count, 50);
  EXPECT_FLOAT_EQ(gold->GetComponent<ContentProbe>()->speed, 1.f);
  // Children listed on an instance are added to those of the prefab; Shine is still there, as the
  // next check needs.
  EXPECT_NE(gold->Find("Extra"), nullptr);
  auto* watcher = world.roots()[1]->GetComponent<ContentProbe>();
  // The path uses the instance's new name, Gold, not the prefab's Coin, and goes on into a child
  // that only the prefab file mentions.
  EXPECT_EQ(watcher->other.get(), gold->Find("Shine"));
  EXPECT_EQ(watcher->peer.get(), gold->GetComponent<ContentProbe>());
}

// A panel prefab with a nested button prefab: the scene wires objects below the instance root
// (through the nested instance too) to its own objects, and its values win over the prefabs'.
TEST_F(ContentLibraryTest, OverridesReachObjectsBelowTheInstanceRootThroughNestedInstances) {
  // Label carries two components of the same type, so overrides have to be matched to them by
  // order, not by type alone.
  files.Write("prefabs/Button.json", R"({"name": "Button",
    "components": [{"type": "ContentProbe", "settings": {"label": "button"}}],
    "children": [{"name": "Label", "components": [{"type": "ContentMarker"}, {"type": "ContentMarker", "settings": {"value": 1}}]}]})");
  // Two children are called Body and both hold an Ok, so a path such as Body/Ok has two
  // candidates. Only the first is an instance of the button.
  files.Write("prefabs/Panel.json", R"({"name": "Panel", "children": [
    {"name": "Body", "children": [
      {"prefab": "prefabs/Button.json", "name": "Ok", "overrides": [
        {"path": "Label", "components": [{"type": "ContentMarker", "settings": {"value": 2}}, {"type": "ContentMarker", "settings": {"value": 3}}]}]}]},
    {"name": "Body", "children": [{"name": "Ok", "components": [{"type": "ContentProbe"}]}]}]})");
  // The first ContentMarker entry for the label has no settings and only holds the place, so that
  // the second entry reaches the second marker.
  files.Write("scenes/S.json", R"({"objects": [
    {"prefab": "prefabs/Panel.json", "name": "Pause", "overrides": [
      {"path": "Body/Ok", "components": [{"type": "ContentProbe", "settings": {"other": {"ref": "boss"}, "peer": "Boss"}}]},
      {"path": "Body/Ok/Label", "components": [{"type": "ContentMarker"}, {"type": "ContentMarker", "settings": {"value": 7}}]}],
     "children": [{"name": "Body"}]},
    {"id": "boss", "name": "Boss", "components": [{"type": "ContentProbe", "settings": {"speed": 5, "other": "Pause/Body/Ok/Label"}}]}]})");
  std::string error;
  ASSERT_TRUE(LoadScene(&error)) << error;
  SceneObject* pause = world.roots()[0];
  SceneObject* boss = world.roots()[1];
  // The first Body and the first Ok, as SceneObject::Find takes them.
  SceneObject* ok = pause->Find("Body/Ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->parent(), pause->children()[0]);
  auto* probe = ok->GetComponent<ContentProbe>();
  // Neither the panel nor the scene sets the label, so the button prefab's value comes through
  // both levels.
  EXPECT_EQ(probe->label, "button");
  EXPECT_EQ(probe->other.get(), boss);
  EXPECT_EQ(probe->awakeOtherName, "Boss");  // bound before Awake
  // Boss comes after Pause in the file, yet its speed is already bound when the button's probe
  // wakes.
  EXPECT_FLOAT_EQ(probe->awakePeerSpeed, 5.f);
  SceneObject* label = ok->Find("Label");
  ASSERT_NE(label, nullptr);
  // Overrides change existing components and add none. The check is fatal because the lines below
  // index into the list.
  ASSERT_EQ(label->components().size(), 2u);
  // The panel's value stays where the scene's entry sets nothing.
  EXPECT_EQ(static_cast<ContentMarker&>(*label->components()[0]).value, 2);
  // The second marker goes from 1 in the button to 3 in the panel and 7 in the scene; the first
  // goes from 0 to 2 and stays there.
  EXPECT_EQ(static_cast<ContentMarker&>(*label->components()[1]).value, 7);
  // The way back works too: a scene path can go down through the panel and the button nested in
  // it.
  EXPECT_EQ(boss->GetComponent<ContentProbe>()->other.get(), label);
  // The second Body, and the one the scene adds, are untouched.
  EXPECT_EQ(pause->children().size(), 3u);
  // An override applied to every object matching Body/Ok would have set this one to Boss.
  EXPECT_EQ(pause->children()[1]->Find("Ok")->GetComponent<ContentProbe>()->other.get(), nullptr);
}

TEST_F(ContentLibraryTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
  // Stays outside the cloned tree, to be the target of a reference that must not be remapped.
  SceneObject* outside = world.CreateObject("Outside");
  auto* outsideProbe = outside->AddComponent<ContentProbe>();
  SceneObject* original = world.CreateObject("Template");
  SceneObject* part = world.CreateObject("Part", original);
  part->transform().setLocalPosition({0, 2, 0});
  auto* partProbe = part->AddComponent<ContentProbe>();
  partProbe->speed = 6;
  auto* probe = original->AddComponent<ContentProbe>();
  probe->speed = 3;
  probe->label = "copied";
  // One reference points into the tree being cloned and one out of it; the copy has to treat them
  // differently.
  probe->other = part;
  probe->peer = outsideProbe;
  original->SetActive(false);
  // Drops whatever the setup above has counted, so that the zero checked later speaks of the copy
  // alone.
  ContentProbe::awakeCount = 0;

  std::string error;
  // The null parent makes the copy a root, and the position is given in world space.
  SceneObject* copy = library.Clone(*original, nullptr, Vector3{4, 0, 0}, &error);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(error, "");
  // Every name is back after the copy.
  EXPECT_EQ(original->name(), "Template");
  EXPECT_EQ(outside->name(), "Outside");
  EXPECT_EQ(copy->name(), "Template");

  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().position(), (Vector3{4, 0, 0}));
  SceneObject* copiedPart = copy->Find("Part");
  ASSERT_NE(copiedPart, nullptr);
  EXPECT_NE(copiedPart, part);
  // Only the copied root is moved; the child keeps its offset from it.
  EXPECT_EQ(copiedPart->transform().localPosition(), (Vector3{0, 2, 0}));

  auto* copiedProbe = copy->GetComponent<ContentProbe>();
  EXPECT_EQ(copiedProbe->label, "copied");
  EXPECT_EQ(copiedProbe->other.get(), copiedPart);
  // The outside probe has no counterpart in the copy, so both probes share it.
  EXPECT_EQ(copiedProbe->peer.get(), outsideProbe);
  EXPECT_EQ(ContentProbe::awakeCount, 0);  // inactive like its template
  // Activation is what wakes the copy, and by then the settings and references must be in place,
  // as the values recorded in Awake show.
  copy->SetActive(true);
  EXPECT_FLOAT_EQ(copiedProbe->awakeSpeed, 3.f);
  EXPECT_EQ(copiedProbe->awakeOtherName, "Part");
}

}  // namespace
}  // namespace bv

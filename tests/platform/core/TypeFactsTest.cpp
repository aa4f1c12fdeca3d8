// Lookups and per-frame hook calls that the world answers from remembered type facts: they must
// match what the classes really are and really override.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

constexpr double kFrame = 1.0 / 60;

// A second base, so the component's Marked part sits away from its Component part.
struct Marked {
  virtual ~Marked() = default;
  int mark = 7;
};

// Overrides nothing per frame; its type table says so.
class LookupQuiet : public Component {
  BV_COMPONENT(LookupQuiet)
 public:
  int starts = 0;
  void Start() override { ++starts; }
};

// Made in code without a table of its own: it shares LookupQuiet's, yet its Update must still run.
class LoudLookupQuiet : public LookupQuiet {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

class LookupTagged : public Component, public Marked {
  BV_COMPONENT(LookupTagged)
 public:
  int lateUpdates = 0;

 private:
  void LateUpdate() override { ++lateUpdates; }  // private override: still called
};

BV_DEFINE_COMPONENT(LookupQuiet)
void LookupQuiet::Describe(TypeBuilder<LookupQuiet>&) {}
BV_DEFINE_COMPONENT(LookupTagged)
void LookupTagged::Describe(TypeBuilder<LookupTagged>&) {}

class TypeFactsTest : public ::testing::Test {
 protected:
  Log log;
  World world{log};
};

TEST_F(TypeFactsTest, LookupsAgreeWithTheClassesEveryTime) {
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b");
  auto* quiet = a->AddComponent<LookupQuiet>();
  auto* tagged = a->AddComponent<LookupTagged>();
  b->AddComponent<LookupQuiet>();
  for (int round = 0; round < 3; ++round) {  // the first answer is worked out, later ones remembered
    EXPECT_EQ(a->GetComponent<LookupQuiet>(), quiet);
    EXPECT_EQ(a->GetComponent<LookupTagged>(), tagged);
    Marked* marked = a->GetComponent<Marked>();
    ASSERT_EQ(marked, static_cast<Marked*>(tagged));
    EXPECT_EQ(marked->mark, 7);
    EXPECT_EQ(a->GetComponent<const Marked>(), static_cast<const Marked*>(tagged));
    EXPECT_EQ(b->GetComponent<LookupTagged>(), nullptr);
    EXPECT_EQ(b->GetComponent<Marked>(), nullptr);
    EXPECT_EQ(ComponentCast<LookupTagged>(static_cast<Component*>(quiet)), nullptr);
    EXPECT_EQ(ComponentCast<LookupTagged>(static_cast<Component*>(nullptr)), nullptr);
  }
  std::vector<Marked*> all;
  a->GetComponentsInChildren<Marked>(all);
  EXPECT_EQ(all, (std::vector<Marked*>{tagged}));
}

TEST_F(TypeFactsTest, HooksRunForEveryClassThatOverridesThem) {
  // A table copied from LookupQuiet's that makes a subclass: the subclass's Update is not in the table.
  TypeInfo loudType = LookupQuiet::StaticType();
  loudType.create = [] { return std::unique_ptr<Component>(new LoudLookupQuiet()); };
  TypeInfo bare;  // a hand-made table knows nothing of the class
  bare.name = "Bare";
  bare.create = [] { return std::unique_ptr<Component>(new LoudLookupQuiet()); };
  SceneObject* o = world.CreateObject("o");
  auto* quiet = o->AddComponent<LookupQuiet>();
  auto* tagged = o->AddComponent<LookupTagged>();
  auto* loud = static_cast<LoudLookupQuiet*>(o->AddComponent(loudType));
  auto* bareLoud = static_cast<LoudLookupQuiet*>(o->AddComponent(bare));
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_EQ(quiet->starts, 1);
  EXPECT_EQ(tagged->lateUpdates, 2);
  EXPECT_EQ(loud->updates, 2);
  EXPECT_EQ(bareLoud->updates, 2);
  EXPECT_EQ(o->GetComponent<LoudLookupQuiet>(), loud);
}

TEST_F(TypeFactsTest, AComponentEnabledAfterIdleFramesStillStarts) {
  SceneObject* o = world.CreateObject("o");
  auto* quiet = o->AddComponent<LookupQuiet>();
  quiet->setEnabled(false);
  for (int i = 0; i < 3; ++i) world.Frame(kFrame);  // nothing to start meanwhile
  EXPECT_EQ(quiet->starts, 0);
  quiet->setEnabled(true);
  world.Frame(kFrame);
  EXPECT_EQ(quiet->starts, 1);
  SceneObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  auto* later = hidden->AddComponent<LookupQuiet>();
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_EQ(later->starts, 0);
  hidden->SetActive(true);
  world.Frame(kFrame);
  EXPECT_EQ(later->starts, 1);
  EXPECT_EQ(quiet->starts, 1);
}

}  // namespace
}  // namespace bv

/*
 * Checks the world's frame loop and object lifetime through the journal that Recorder components
 * write their hook calls to. A typical test builds objects, clears the journal, runs frames of
 * 1/60 s and compares the lines left behind, so both the set of hooks and their order are pinned
 * down. Others cover the scaled clock and its 1/50 s fixed steps, scene loading through a fake
 * loader, and the finders.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/platform/core/TestComponents.h"

namespace bv {
namespace {

using test::Journal;
using test::Recorder;
constexpr double kFrame = 1.0 / 60;

class WorldTest : public ::testing::Test {
 protected:
  // The journal is one static list shared by the whole test program, so lines of an earlier test
  // must go first.
  void SetUp() override { Journal().clear(); }
  // Adds a labelled recorder and empties the whole journal, including lines of other components,
  // so call it before the part under test.
  Recorder* Add(SceneObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    Journal().clear();  // Awake/OnEnable ran before the label was set
    return r;
  }
  // Keeps the lines of one hook in call order. The colon is part of the match, so "Update" does
  // not pick up "LateUpdate" or "FixedUpdate".
  std::vector<std::string> Only(const std::string& hook) {
    std::vector<std::string> out;
    for (auto& l : Journal())
      if (l.ends_with(":" + hook)) out.push_back(l);
    return out;
  }
  Log log;
  World world{log};
};

TEST_F(WorldTest, CreationEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
  auto* o = world.CreateObject("o");
  // No label is set in this test, so the lines begin with the colon.
  o->AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (std::vector<std::string>{":Awake", ":OnEnable"}));
  Journal().clear();
  // 1/60 s frames with 1/50 s steps: the first frame runs no fixed step.
  world.Frame(kFrame);
  EXPECT_EQ(Journal(), (std::vector<std::string>{":Start", ":Update", ":LateUpdate"}));
  Journal().clear();
  // Two frames add up to 2/60 = 0.033 s, which covers one step of 0.02 s but not two. That step
  // runs ahead of Update, and Start does not come again.
  world.Frame(kFrame);
  EXPECT_EQ(Journal(), (std::vector<std::string>{":FixedUpdate", ":Update", ":LateUpdate"}));
}

TEST_F(WorldTest, PhasesRunByTypeOrderThenCreationOrderParentsFirst) {
  auto* parent = world.CreateObject("parent");
  auto* child = world.CreateObject("child", parent);
  Add(child, "childRec");
  Add(parent, "parentRec");  // created later, still after the child's component
  // Made last, yet it must start first: its type's order of -100 counts before the order of
  // creation.
  auto* early = child->AddComponent<test::EarlyRecorder>();
  early->label = "early";
  Journal().clear();
  world.Frame(kFrame);
  EXPECT_EQ(Only("Start"), (std::vector<std::string>{"early:Start", "childRec:Start", "parentRec:Start"}));
}

TEST_F(WorldTest, BatchDefersAwakeUntilCommitInCreationOrder) {
  // Inside a batch Awake is held back, so labels set before the commit already show in the Awake
  // lines.
  world.BeginBatch();
  auto* root = world.CreateObject("root");
  auto* a = root->AddComponent<Recorder>();
  auto* b = world.CreateObject("b", root)->AddComponent<Recorder>();
  a->label = "a";
  b->label = "b";
  EXPECT_TRUE(Journal().empty());
  world.CommitBatch();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(WorldTest, ActiveFlagsPropagateAndGateCallbacks) {
  auto* parent = world.CreateObject("parent");
  auto* child = world.CreateObject("child", parent);
  auto* r = Add(child, "c");
  world.Frame(kFrame);
  Journal().clear();

  // Only the inherited state of the child changes; its own flag stays set, which is what lets it
  // come back with the parent.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c:OnDisable"}));
  Journal().clear();
  world.Frame(kFrame);
  EXPECT_TRUE(Journal().empty());

  // The child is already inactive through its parent, so clearing its own flag calls no second
  // OnDisable.
  child->SetActive(false);
  parent->SetActive(true);  // child stays inactive by its own flag
  EXPECT_TRUE(Journal().empty());
  child->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c:OnEnable"}));

  Journal().clear();
  // Disabling the component alone silences it just the same, although its object stays active.
  r->setEnabled(false);
  world.Frame(kFrame);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c:OnDisable"}));
}

TEST_F(WorldTest, AwakeWaitsForAnInactiveObjectToBecomeActive) {
  auto* o = world.CreateObject("o");
  // Switched off before the component is added, so the hooks are owed until activation and then
  // run at once, Awake first.
  o->SetActive(false);
  o->AddComponent<Recorder>();
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{":Awake", ":OnEnable"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* o = world.CreateObject("o");
  auto* child = world.CreateObject("child", o);
  // A Ref turns false once its object is gone, so it can be tested after the destroy where a plain
  // pointer could not.
  Ref<Recorder> r = Add(o, "r");
  Ref<SceneObject> childRef = child;
  world.Frame(kFrame);
  Journal().clear();

  world.Destroy(o);
  EXPECT_TRUE(r);  // still there until the frame ends
  // This second frame owes a fixed step (0.033 s against 0.02 s), so the doomed component still
  // gets a full round of hooks before OnDisable and OnDestroy. The child has no recorder; its Ref
  // shows that it went with its parent.
  world.Frame(kFrame);
  EXPECT_FALSE(r);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
  EXPECT_TRUE(world.roots().empty());
}

class Killer : public Component {
  BV_COMPONENT(Killer)
 public:
  Ref<SceneObject> victim;
  // The victim's Ref turns false after the kill, so later updates do nothing.
  void Update() override {
    if (victim) world().DestroyImmediate(victim.get());
  }
};
BV_DEFINE_COMPONENT(Killer)
void Killer::Describe(TypeBuilder<Killer>&) {}

TEST_F(WorldTest, DestroyImmediateRunsHooksNowAndIsSafeDuringAPhase) {
  auto* killer = world.CreateObject("killer")->AddComponent<Killer>();
  auto* b = world.CreateObject("b");
  Ref<Recorder> rb = Add(b, "b");
  // The killer's component was created first and so updates first. Start has already run for both
  // by then, which is why b leaves a Start line but no Update line.
  killer->victim = b;
  world.Frame(kFrame);  // b's update would come after the killer's in the same phase
  EXPECT_FALSE(rb);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b:Start", "b:OnDisable", "b:OnDestroy"}));
  // A frame after the kill must run cleanly with only the killer's object left.
  world.Frame(kFrame);
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(WorldTest, ComponentAddedDuringAFrameStartsTheNextFrame) {
  auto* o = world.CreateObject("o");
  world.Frame(kFrame);
  // Added between two frames; the next one gives it both its Start and its first Update.
  Add(o, "late");
  world.Frame(kFrame);
  EXPECT_EQ(Only("Start").size(), 1u);
  EXPECT_EQ(Only("Update").size(), 1u);
}

// Knows two scenes and builds each as a single root named after it, such as "A-root", so a test
// can see which scene the world holds. The order of the list gives the build indices: A is 0, B is
// 1.
class FakeLoader : public SceneLoader {
 public:
  bool HasScene(std::string_view name) const override { return name == "A" || name == "B"; }
  const std::vector<std::string>& BuildScenes() const override { return scenes_; }
  bool Load(World& world, std::string_view name, std::string&) override {
    world.CreateObject(std::string(name) + "-root")->AddComponent<Recorder>()->label = std::string(name);
    return true;
  }

 private:
  std::vector<std::string> scenes_{"A", "B"};
};

TEST_F(WorldTest, SceneLoadReplacesTheSceneButKeepsPersistentObjects) {
  FakeLoader loader;
  world.SetSceneLoader(&loader);
  ASSERT_TRUE(world.LoadSceneNow("A"));
  Ref<SceneObject> sceneObject = world.FindObject("A-root");
  auto* keeper = world.CreateObject("keeper");
  // Without this the keeper would go with scene A when B is loaded.
  world.DontDestroyOnLoad(keeper);
  Ref<SceneObject> keeperRef = keeper;
  EXPECT_EQ(world.sceneBuildIndex(), 0);

  // Loads by build index: 1 is scene B.
  world.LoadScene(1);
  EXPECT_TRUE(sceneObject);  // the load waits for the frame to end
  world.Frame(kFrame);
  EXPECT_FALSE(sceneObject);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(world.sceneName(), "B");
  EXPECT_NE(world.FindObject("B-root"), nullptr);

  std::string error;
  EXPECT_FALSE(world.LoadSceneNow("Nope", &error));
  EXPECT_NE(error.find("Nope"), std::string::npos);
  // Capturing starts here, so the one line counted below belongs to the LoadScene call for the
  // unknown name.
  LogCapture capture(log);
  world.LoadScene("Nope");
  EXPECT_FALSE(world.sceneLoadPending());
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(WorldTest, FixedStepsFollowTheScaledClock) {
  auto* o = world.CreateObject("o");
  Add(o, "r");
  // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);
  EXPECT_EQ(Only("FixedUpdate").size(), 50u);  // one second at 1/50 s
  Journal().clear();
  // At scale 0 no scaled time passes, so no fixed step falls due, while Update still runs once per
  // frame. Scaled time therefore stays at 1 s and unscaled time reaches 2 s.
  world.time().setTimeScale(0);
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);
  EXPECT_TRUE(Only("FixedUpdate").empty());
  EXPECT_EQ(Only("Update").size(), 60u);
  EXPECT_NEAR(world.time().time(), 1.0f, 1e-4f);
  EXPECT_NEAR(world.time().unscaledTime(), 2.0f, 1e-4f);
}

// A step timed alone still moves the clock, so timers inside fixed updates run out; a frame after
// it owes no extra steps for that time (only what the frame itself adds).
TEST_F(WorldTest, AFixedStepAloneMovesTheClockByOneStep) {
  Add(world.CreateObject("o"), "r");
  world.Frame(kFrame);  // started, as in a running scene
  Journal().clear();
  const float start = world.time().time();
  for (int i = 0; i < 5; ++i) world.FixedStepOnly();
  EXPECT_EQ(Only("FixedUpdate").size(), 5u);
  EXPECT_TRUE(Only("Update").empty());
  EXPECT_NEAR(world.time().time() - start, 5 * world.time().fixedDeltaTime(), 1e-5f);
  Journal().clear();
  world.Frame(kFrame);
  // The lone steps moved the clock by 5 * 0.02 = 0.1 s. Were that time still owed, this frame
  // would run several steps instead of at most one.
  EXPECT_LE(Only("FixedUpdate").size(), 1u);
}

TEST_F(WorldTest, LongFramesAreCutSoTheSimulationDoesNotSpiral) {
  Add(world.CreateObject("o"), "r");
  // Uncut, five seconds would ask for 250 steps of 0.02 s. The step count stays within its limit
  // and the frame reports the maximum delta instead of 5.
  world.Frame(5.0);  // a five-second stall
  EXPECT_LE(Only("FixedUpdate").size(), static_cast<size_t>(World::kMaxFixedStepsPerFrame));
  EXPECT_NEAR(world.time().deltaTime(), world.time().maximumDeltaTime(), 1e-6f);
}

TEST_F(WorldTest, FindersSkipInactiveObjects) {
  auto* a = world.CreateObject("a");
  a->setTag("Player");
  EXPECT_EQ(world.FindWithTag("Player"), a);
  a->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.FindObject("a"), nullptr);
  // The new object's own flag is untouched, but its parent is inactive, so the finder skips it
  // unless told to include inactive ones.
  world.CreateObject("x", a)->AddComponent<Recorder>();
  EXPECT_EQ(world.FindComponent<Recorder>(), nullptr);
  EXPECT_NE(world.FindComponent<Recorder>(true), nullptr);
}

}  // namespace
}  // namespace bv

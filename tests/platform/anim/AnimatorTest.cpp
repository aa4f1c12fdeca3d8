/*
 * Tests the state machine of Animator: parameters, conditions, exit times, fades, clip events, and
 * freezing and continuing. Most tests build a figure with Make from a JSON controller, step the
 * world in frames of 1/8 s, and read the state, the arm's x position or the journal of the event
 * sink. As the journal notes frame numbers, event tests check the exact frame. Transitions are
 * decided at the end of a frame, so a fade begins to show in the frame after.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/Animator.h"
#include "tests/platform/anim/AnimTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

using test::AnimEventSink;
using test::ParseController;
constexpr double kFrame = 0.125;  // exact in binary, so event frames are exact too

// Two states that hold the child "arm" at x = 0 (A) and x = 10 (B).
std::string TwoStates(const std::string& aTransitions, const std::string& extraB = "", const std::string& extraA = "") {
  // A holds x at 0 and B holds it at 10, so the arm shows the mix directly: x = 2.5 means B has a
  // quarter of the weight. The extra texts are pasted behind the clip entry and must begin with a
  // comma.
  return R"({
    "parameters": [
      {"name": "flag", "type": "bool"}, {"name": "speed", "type": "float"},
      {"name": "jumps", "type": "int", "default": 3}, {"name": "go", "type": "trigger"}],
    "clips": {
      "a": {"length": 1, "curves": [{"path": "arm", "property": "position.x", "keys": [[0, 0]]}]},
      "b": {"length": 1, "curves": [{"path": "arm", "property": "position.x", "keys": [[0, 10]]}]}},
    "states": [
      {"name": "A", "clip": "a")" +
         extraA + R"(, "transitions": [)" + aTransitions + R"(]},
      {"name": "B", "clip": "b")" +
         extraB + R"(}]
  })";
}

// Keeps the parts of the figure built last. Earlier figures stay in the world and go on playing,
// but only through the pointers a test has kept.
class AnimatorTest : public test::AnimWorldTest {
 protected:
  Animator* Make(const std::string& json, const char* name = "figure", bool withSink = true) {
    root = world.CreateObject(name);
    arm = world.CreateObject("arm", root);
    // Without a sink the pointer keeps its former value, so it must not be read as belonging to
    // this figure.
    if (withSink) sink = root->AddComponent<AnimEventSink>();
    auto* a = root->AddComponent<Animator>();
    a->SetController(ParseController(json));
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  float ArmX() const { return arm->transform().localPosition().x; }
  // During a fade the current state is already the one being faded to.
  static bool In(const Animator& a, const char* state) { return a.GetCurrentAnimatorStateInfo().IsName(state); }

  SceneObject* root = nullptr;
  SceneObject* arm = nullptr;
  AnimEventSink* sink = nullptr;
};

TEST_F(AnimatorTest, ParameterIdsAreStableHashesOfTheNames) {
  // Nothing is mixed in for an empty name, so the starting value comes back. The cast is needed
  // because the value is above the largest int.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));  // FNV-1a 32 offset basis
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  Animator* a = Make(TwoStates(""));
  const int speed = Animator::StringToHash("speed");
  // Set by id and read by name here, and the other way round below: both ways reach the same
  // parameter.
  a->SetFloat(speed, 0.75f);
  EXPECT_EQ(a->GetFloat("speed"), 0.75f);
  a->SetInteger("jumps", 7);
  EXPECT_EQ(a->GetInteger(Animator::StringToHash("jumps")), 7);
  EXPECT_TRUE(a->HasParameter(Animator::StringToHash("go")));
}

// Three different mistakes give three lines, however often each is repeated: an unknown name, a
// bool written to a float, and an unknown id.
TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredWithOneWarningEach) {
  Animator* a = Make(TwoStates(""));
  LogCapture capture(log);
  a->SetBool("isHangin", true);
  a->SetBool("isHangin", true);
  EXPECT_FALSE(a->GetBool("isHangin"));
  // Refused, so it neither changes the float nor keeps the proper write below from working.
  a->SetBool("speed", true);  // a float
  a->SetFloat("speed", 0.5f);
  EXPECT_EQ(a->GetFloat(12345), 0.f);
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_NE(capture.Lines()[0].find("'isHangin'"), std::string::npos);
  EXPECT_NE(capture.Lines()[1].find("'speed' is a float, not a bool"), std::string::npos);
  EXPECT_NE(capture.Lines()[2].find("id 12345"), std::string::npos);
  EXPECT_EQ(a->GetFloat("speed"), 0.5f);
  // Game code may set a misspelt parameter every frame: once warned, a miss makes no text.
  if (test::AllocationCounter::available()) {
    // Counts from here to the end of the block. These are the mistakes already warned about above.
    test::AllocationCounter counter;
    a->SetBool("isHangin", true);
    a->SetBool("speed", true);
    EXPECT_EQ(a->GetFloat(12345), 0.f);
    EXPECT_EQ(counter.count(), 0u);
  }
  EXPECT_EQ(capture.Lines().size(), 3u);
}

// A figure starts in A with a single transition to B, so the state after one frame tells whether
// the condition held. The value 0.5 against a limit of 0.5 shows that greater and less are strict,
// and jumps starts at its default of 3.
TEST_F(AnimatorTest, ConditionsOfEachParameterKindDecideTheTransition) {
  struct Case {
    const char* condition;
    std::function<void(Animator&)> set;
    bool moves;
  };
  const Case cases[] = {
      {R"({"parameter": "flag", "equals": true})", [](Animator& a) { a.SetBool("flag", true); }, true},
      {R"({"parameter": "flag", "equals": true})", [](Animator&) {}, false},
      {R"({"parameter": "flag", "equals": false})", [](Animator&) {}, true},
      {R"({"parameter": "speed", "greater": 0.5})", [](Animator& a) { a.SetFloat("speed", 0.6f); }, true},
      {R"({"parameter": "speed", "greater": 0.5})", [](Animator& a) { a.SetFloat("speed", 0.5f); }, false},
      {R"({"parameter": "speed", "less": 0.5})", [](Animator& a) { a.SetFloat("speed", 0.5f); }, false},
      {R"({"parameter": "speed", "less": 0.5})", [](Animator& a) { a.SetFloat("speed", 0.49f); }, true},
      {R"({"parameter": "jumps", "equals": 0})", [](Animator&) {}, false},
      {R"({"parameter": "jumps", "equals": 0})", [](Animator& a) { a.SetInteger("jumps", 0); }, true},
      {R"({"parameter": "jumps", "notEquals": 3})", [](Animator& a) { a.SetInteger("jumps", 4); }, true},
      {R"({"parameter": "go"})", [](Animator&) {}, false},
      {R"({"parameter": "go"})", [](Animator& a) { a.SetTrigger("go"); }, true},
  };
  for (const Case& c : cases) {
    // A new figure for each case, so no parameter value carries over from the one before.
    Animator* a = Make(TwoStates(std::string(R"({"to": "B", "conditions": [)") + c.condition + "]}"));
    c.set(*a);
    Frames(1);
    EXPECT_EQ(In(*a, "B"), c.moves) << c.condition;
    EXPECT_EQ(ArmX(), c.moves ? 10.f : 0.f) << c.condition;  // a zero-length transition shows at once
  }
}

// Both states leave on the same trigger, so one that stayed set would send the figure straight
// back.
TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
  Animator* a = Make(TwoStates(R"({"to": "B", "conditions": [{"parameter": "go"}]})",
                               R"(, "transitions": [{"to": "A", "conditions": [{"parameter": "go"}]}])"));
  a->SetTrigger("go");
  Frames(3);
  EXPECT_TRUE(In(*a, "B"));
  EXPECT_FALSE(a->GetBool("go"));
  a->SetTrigger("go");
  // Withdrawn before any frame has seen it, so the figure stays in B.
  a->ResetTrigger("go");
  Frames(1);
  EXPECT_TRUE(In(*a, "B"));
  a->SetTrigger("go");
  Frames(1);
  EXPECT_TRUE(In(*a, "A"));
}

// Exit times are shares of the clip's length. The clip lasts 1 s, so they can be read as seconds
// here.
TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTimeAndOnceAPassWhenLooping) {
  // Non-looping: leaves at the end.
  Animator* once = Make(TwoStates(R"({"to": "B", "exitTime": 1})", "", R"(, "loop": false)"));
  // Seven frames make 0.875 s, just short of the end; the eighth reaches 1 and leaves.
  Frames(7);
  EXPECT_TRUE(In(*once, "A"));
  Frames(1);
  EXPECT_TRUE(In(*once, "B"));

  // Looping with a condition: the exit point at 0.5 is offered once a pass.
  Animator* looping =
      Make(TwoStates(R"({"to": "B", "exitTime": 0.5, "conditions": [{"parameter": "flag", "equals": true}]})"));
  Frames(6);  // t = 0.75, past this pass's exit point
  looping->SetBool("flag", true);
  // The flag alone is not enough: the figure waits until 0.5 comes round in the second pass, at t
  // = 1.5 on its twelfth frame.
  Frames(5);  // t = 1.375
  EXPECT_TRUE(In(*looping, "A"));
  Frames(1);  // t = 1.5
  EXPECT_TRUE(In(*looping, "B"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
  const std::string json = R"({
    "parameters": [{"name": "flag", "type": "bool"}, {"name": "die", "type": "trigger"}],
    "states": [
      {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "flag", "equals": true}]}]},
      {"name": "B"}, {"name": "Dead"}],
    "anyState": [{"to": "Dead", "conditions": [{"parameter": "die"}]}]
  })";
  // Run once from A and once from B, since a transition from any state has to leave both.
  for (bool fromB : {false, true}) {
    Animator* a = Make(json);
    a->SetBool("flag", fromB);
    Frames(1);
    a->SetTrigger("die");
    Frames(1);
    EXPECT_TRUE(In(*a, "Dead")) << fromB;
    Frames(2);
    // Set again while already in the target. The transition is not taken, so nothing consumes the
    // trigger.
    a->SetTrigger("die");
    Frames(1);
    EXPECT_TRUE(In(*a, "Dead"));
    EXPECT_FLOAT_EQ(a->playbackTime(), 3 * kFrame);  // entered at the end of frame 2, not restarted since
    EXPECT_TRUE(a->GetBool("die"));                  // and the trigger waits unused
  }
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesAndLandsOnTheTarget) {
  Animator* a = Make(TwoStates(""));
  Frames(1);
  a->CrossFade("B", 0.5f);  // half of B's one second
  EXPECT_TRUE(In(*a, "B"));
  EXPECT_TRUE(a->IsInTransition());
  Frames(1);
  // One frame is 0.125 of the 0.5 s fade, a quarter of the way from 0 to 10.
  EXPECT_FLOAT_EQ(ArmX(), 2.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(ArmX(), 5.f);
  // Interrupted halfway: fades from what is shown now.
  a->CrossFade("A", 0.5f);
  Frames(1);
  // The new fade starts from 5 and not from 10, so after a quarter of it 5 * 0.75 = 3.75 remains.
  EXPECT_FLOAT_EQ(ArmX(), 3.75f);
  Frames(3);
  EXPECT_FLOAT_EQ(ArmX(), 0.f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_TRUE(In(*a, "A"));
  // A was entered afresh by the second fade and has run four frames of its one second since.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, ControllerTransitionWithDurationBlendsAndUnanimatedChannelsRest) {
  Animator* a =
      Make(TwoStates(R"({"to": "B", "duration": 0.25, "conditions": [{"parameter": "flag", "equals": true}]})"));
  // The x written here is overwritten by the curve, while y has no curve and must keep the 2.
  arm->transform().setLocalPosition({-4, 2, 0});  // moved before binding: the rest pose
  Frames(1);
  EXPECT_EQ(arm->transform().localPosition(), Vector3(0, 2, 0));  // y is not animated: left alone
  a->SetBool("flag", true);
  Frames(1);  // the transition starts at the end of this frame
  EXPECT_TRUE(a->IsInTransition());
  Frames(1);
  // The fade lasts 0.25 s, or two frames: 5 after the first and 10 after the second.
  EXPECT_FLOAT_EQ(ArmX(), 5.f);
  Frames(1);
  EXPECT_FLOAT_EQ(ArmX(), 10.f);
  EXPECT_FALSE(a->IsInTransition());
}

// A state held at its end samples one pose for good, which is then kept rather than sampled again:
// it must still win over a write from outside, and give way to every other state, fade and
// controller at once.
TEST_F(AnimatorTest, AHeldPoseIsRewrittenAndGivesWayToEveryChange) {
  const std::string ramp = R"({"clips": {
      "up": {"length": 0.5, "curves": [{"path": "arm", "property": "position.x", "keys": [[0, 0], [0.5, 8]]}]},
      "b": {"length": 1, "curves": [{"path": "arm", "property": "position.x", "keys": [[0, 10]]}]}},
    "states": [{"name": "Up", "clip": "up", "loop": false}, {"name": "B", "clip": "b"}]})";
  Animator* a = Make(ramp);
  // Six frames are 0.75 s, past the 0.5 s of the clip, so the pose is held at its end value of 8.
  Frames(6);
  EXPECT_EQ(ArmX(), 8.f);
  // A write from outside, as game code might make; the held pose has to replace it on the next
  // frame.
  arm->transform().setLocalPosition({3, 0, 0});
  Frames(1);
  EXPECT_EQ(ArmX(), 8.f);
  a->Play("B");
  Frames(1);
  EXPECT_EQ(ArmX(), 10.f);
  // The second argument is the normalised start time, so the state begins at its end and is held
  // from the first frame.
  a->Play("Up", 1);
  Frames(1);
  EXPECT_EQ(ArmX(), 8.f);
  a->CrossFade("B", 0.5f);
  // Two frames are half of the fade, and half of the way from the held 8 to 10 is 9.
  Frames(2);
  EXPECT_EQ(ArmX(), 9.f);
  a->Play("Up", 1);
  Frames(1);
  EXPECT_EQ(ArmX(), 8.f);
  std::string other = ramp;
  // The same controller with an end value of 6 instead of 8. A pose kept from the former
  // controller would still show 8.
  other.replace(other.find("[0.5, 8]"), 8, "[0.5, 6]");
  a->SetController(ParseController(other));
  a->Play("Up", 1);
  Frames(1);
  EXPECT_EQ(ArmX(), 6.f);
}

// Events at 0, 0.5 and at the end of a one-second clip, in frames of 1/8 s.
constexpr const char* kEvents = R"({
  "clips": {"ev": {"length": 1, "events": [
    {"time": 1, "operation": "End"}, {"time": 0, "operation": "Begin"}, {"time": 0.5, "operation": "Middle"}]}},
  "states": [
    {"name": "Once", "clip": "ev", "loop": false},
    {"name": "Loop", "clip": "ev"},
    {"name": "Quiet"}]
})";

// The clip lists End first, yet events fire in order of time. An event at 0 fires on the first
// frame, the one at 0.5 on the fourth and the one at 1 on the eighth.
TEST_F(AnimatorTest, EventsFireOncePerPassAtTheFrameThatReachesThem) {
  Make(kEvents);  // non-looping: the end fires once, at the frame reaching it
  Frames(20);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin@1", "Middle@4", "End@8"}));

  // A second figure with its own sink, made after frame 20, so its first frame is 21. Make has
  // pointed sink at the new one.
  Animator* l = Make(kEvents);  // looping: the end of one pass and the start of the next coincide
  l->Play("Loop");
  Frames(24);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin@21", "Middle@24", "End@28", "Begin@28", "Middle@32", "End@36",
                                                   "Begin@36", "Middle@40", "End@44", "Begin@44"}));
}

TEST_F(AnimatorTest, AStateBeingFadedOutFiresNoEvents) {
  Animator* a = Make(kEvents);
  a->Play("Loop");
  Frames(2);  // t = 0.25
  a->CrossFade("Quiet", 1.f);
  // Eight more frames would carry the old state to 1.25 s, past its Middle and its End, if it
  // still fired.
  Frames(8);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin@1"}));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndContinuesWhenEnabled) {
  Animator* a = Make(kEvents);
  Frames(2);
  a->setEnabled(false);
  // Frames go on being counted while the animator stands still, so Middle comes at frame 14: two
  // frames before, ten frozen, two after.
  Frames(10);
  EXPECT_FLOAT_EQ(a->playbackTime(), 0.25f);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin@1"}));
  a->setEnabled(true);
  Frames(2);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin@1", "Middle@14"}));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesNormalAnimatorsButNotUnscaledOnes) {
  Animator* normal = Make(kEvents, "normal");
  Animator* unscaled = Make(kEvents, "unscaled");
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  world.time().setTimeScale(0);
  Frames(4);
  EXPECT_EQ(normal->playbackTime(), 0.f);
  EXPECT_FLOAT_EQ(unscaled->playbackTime(), 0.5f);
  // The member sink belongs to the figure made last, the unscaled one, so the other journal is
  // fetched through its own object.
  EXPECT_EQ(normal->object().GetComponent<AnimEventSink>()->calls.size(), 0u);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Begin@1", "Middle@4"}));
}

TEST_F(AnimatorTest, LastFrameEventThatStopsTheAnimatorFiresOnceUntilRewound) {
  // The revive countdown: its last frame stops the animator; a rewind and enable runs it again.
  Animator* a = Make(R"({"clips": {"c": {"length": 0.5, "events": [{"time": 0.5, "operation": "Stop"}]}},
                         "states": [{"name": "Countdown", "clip": "c", "loop": false}]})");
  Frames(10);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Stop@4"}));
  EXPECT_FALSE(a->enabled());
  // The rewind is needed as well as the enable: it takes the time back to before the event, so
  // that the event is reached again four frames later, at frame 14.
  a->setPlaybackTime(0);
  a->setEnabled(true);
  Frames(10);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Stop@4", "Stop@14"}));
}

TEST_F(AnimatorTest, EventThatChangesStateEndsThatFramesEventsOfTheOldState) {
  // Both events fall in one long frame; the first jumps to a quiet state.
  Animator* a = Make(R"({"clips": {"c": {"length": 1, "events": [
                           {"time": 0.1, "operation": "Jump"}, {"time": 0.2, "operation": "End"}]}},
                         "states": [{"name": "S", "clip": "c"}, {"name": "Quiet"}]})");
  // One frame of 0.3 s passes both 0.1 and 0.2. Jump leaves the state while the events are being
  // fired, so End, which belongs to the state left, must not follow.
  world.Frame(0.3);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Jump@1"}));
  EXPECT_TRUE(In(*a, "Quiet"));
}

TEST_F(AnimatorTest, EventNamingAnOperationNoComponentHasIsReportedAtBind) {
  // Listens from before the figure is made, so the report is caught whether it comes when the
  // controller is set or on the first frame.
  LogCapture capture(log);
  Make(R"({"clips": {"run": {"length": 1, "events": [{"time": 0.25, "operation": "StepAdio"}]}},
           "states": [{"name": "Run", "clip": "run"}]})");
  Frames(1);
  ASSERT_EQ(capture.Lines().size(), 1u);
  // The line has to lead from the file through the state to the event and its time, as a misspelt
  // operation name is otherwise hard to find.
  EXPECT_NE(capture.Lines()[0].find("test.json: state 'Run': event 'StepAdio' at 0.25 s"), std::string::npos)
      << capture.Lines()[0];
}

// Twenty figures run back and forth between two states with fades, curves and events. One round
// takes about 0.8 s, the 0.5 s of A and the 0.3 s of B.
TEST_F(AnimatorTest, SteadyFramesWithFadesAndEventsAllocateNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  const std::string json = R"({
    "clips": {
      "a": {"length": 0.5, "curves": [{"path": "arm", "property": "rotation", "keys": [[0, -20], [0.5, 20]]}],
            "events": [{"time": 0.25, "operation": "Middle"}]},
      "b": {"length": 0.3, "curves": [{"path": "arm", "property": "rotation", "keys": [[0, 5], [0.3, 0]]},
                                       {"path": "", "property": "scale.y", "keys": [[0, 1], [0.3, 1.2]]}],
            "events": [{"time": 0.3, "operation": "End"}]}},
    "states": [
      {"name": "A", "clip": "a", "transitions": [{"to": "B", "exitTime": 1, "duration": 0.1}]},
      {"name": "B", "clip": "b", "loop": false, "transitions": [{"to": "A", "exitTime": 1, "duration": 0.1}]}]
  })";
  std::vector<test::AnimEventCounter*> counters;
  for (int i = 0; i < 20; ++i) {
    Make(json, "f", false);  // the sink's journal allocates; the counter does not
    // Added after Make, on the root it has just created, and before the first frame.
    counters.push_back(root->AddComponent<test::AnimEventCounter>());
  }
  // Two seconds of warm-up take the figures through both states and both fades, so buffers that
  // grow on first use have grown before counting starts.
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
  const int before = counters[0]->calls;
  test::AllocationCounter counter;
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(counter.count(), 0u);
  // Shows that events did fire during the counted frames, so the zero above was measured on
  // animators at work.
  EXPECT_GT(counters[0]->calls, before);
}

}  // namespace
}  // namespace bv

/*
 * Checks animation content from file to picture: what the loader refuses and how it words the
 * error, how loaded controllers and clips drive sprites, opacity and rotation, and how ClipPlayer
 * loops, freezes and continues. Settings are read through the component's field table into a bind
 * context, which collects the errors the tests compare. The later tests hold hand-optimised key
 * search and sampling against a plain calculation of the same result. The fixture supplies the
 * world, the Animation system and the library; one test leaves the library out on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationFileHandle.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace bv {
namespace {

using test::FakeSprite;
using test::TestBindContext;

class AnimationContentTest : public test::AnimWorldTest {
 protected:
  // Reads a setting the way the content loader does.
  bool Bind(Component& c, const char* field, const nlohmann::json& value) {
    // The field has to exist: the lookup result is used without a check, so a misspelt name here
    // crashes the test instead of failing it.
    return c.type().FindField(field)->read(c, value, ctx);
  }
  // The world is a member of the base class and so already exists when the context is built on it.
  TestBindContext ctx{world};
};

// A refused file must give one error that leads to the exact place, and must leave the animator
// without a controller but still usable.
TEST_F(AnimationContentTest, BadControllerFilesAreContentErrorsNamingFileAndPlace) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"anim/missing.json", "anim/missing.json: cannot read the file"},
      {"anim/bad_syntax.json", "anim/bad_syntax.json: malformed JSON: parse error"},
      {"anim/bad_state.json", "anim/bad_state.json: states[0].transitions[0].to: no state named 'Rnu'"},
      {"anim/bad_condition.json",
       "anim/bad_condition.json: states[1].transitions[0].conditions[0].parameter: no parameter named 'sped'"},
      {"anim/bad_key.json", "anim/bad_key.json: states[0].transitions[0]: unknown key 'exittime'"},
      {"anim/bad_clip.json", "anim/bad_clip.json: clips.c.curves[0].keys[1]: key times must increase"},
      {"anim/bad_clip_file.json", "anim/bad_clip_file.json: clips.c: anim/no_such.clip.json: cannot read the file"},
  };
  for (const auto& c : cases) {
    auto* a = world.CreateObject("o")->AddComponent<Animator>();
    // The context gathers errors over its whole life; clearing it lets the next check count those
    // of this file alone.
    ctx.errors.clear();
    EXPECT_FALSE(Bind(*a, "controller", c.file)) << c.file;
    ASSERT_EQ(ctx.errors.size(), 1u) << c.file;
    // rfind from position 0 is a prefix test. The table can therefore stop before text that
    // belongs to the JSON parser, such as the details after "parse error".
    EXPECT_EQ(ctx.errors[0].rfind(std::string("animation controller ") + c.message, 0), 0u) << ctx.errors[0];
    EXPECT_FALSE(a->runtimeController());
    a->SetBool("anything", true);  // no controller: ignored, no crash
    world.Frame(0.1);
  }
  // The setting takes a path, so a number is refused as well.
  EXPECT_FALSE(Bind(*world.CreateObject("o")->AddComponent<Animator>(), "controller", 3));
}

// The texts are well-formed JSON, so what is refused here is their meaning: missing states, a
// condition that does not fit its parameter, times outside the clip.
TEST_F(AnimationContentTest, InlineContentMistakesAreRefused) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"states": []})", "states: expected a non-empty list of states"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "states[0].transitions[0]: a transition needs conditions or an exit time"},
      {R"({"parameters": [{"name": "b", "type": "bool"}],
           "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "b", "greater": 1}]}]}]})",
       "conditions[0]: 'b' is a bool: compare it with equals or notEquals"},
      {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
           "anyState": [{"to": "A", "exitTime": 1, "conditions": [{"parameter": "t"}]}]})",
       "anyState[0]: unknown key 'exitTime'"},
      {R"({"clips": {"c": {"length": 0}}, "states": [{"name": "A", "clip": "c"}]})",
       "clips.c.length: a clip's length must be greater than 0"},
      {R"({"clips": {"c": {"length": 1, "curves": [{"property": "colour", "keys": [[0, 1]]}]}},
           "states": [{"name": "A", "clip": "c"}]})",
       "clips.c.curves[0].property: unknown property 'colour'"},
      {R"({"clips": {"c": {"length": 1, "events": [{"time": 1.5, "operation": "End"}]}},
           "states": [{"name": "A", "clip": "c"}]})",
       "clips.c.events[0].time: event time outside the clip's length"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state named 'B'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(nlohmann::json::parse(c.json), "x.json", {}, error)) << c.json;
    // Searched anywhere in the error, since some table entries leave out the front of the place:
    // "conditions[0]" comes after the state and the transition that hold it.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The name handed to Parse must lead the message, as a file's path would.
    EXPECT_EQ(error.rfind("x.json: ", 0), 0u) << error;
  }
}

// Uses a plain TEST, because the shared fixture would provide the very library that has to be
// absent here.
TEST(AnimationContentWithoutLibrary, ControllerAndClipSettingsAreRefusedWithTheReason) {
  Log log;
  World world(log);
  TestBindContext ctx(world);
  ControllerHandle controller;
  ClipHandle clip;
  EXPECT_FALSE(FieldCodec<ControllerHandle>::Read(controller, "anim/walker.json", ctx));
  EXPECT_FALSE(FieldCodec<ClipHandle>::Read(clip, "anim/walk.clip.json", ctx));
  EXPECT_EQ(ctx.errors, (std::vector<std::string>{"no animation library to load 'anim/walker.json' with",
                                                  "no animation library to load 'anim/walk.clip.json' with"}));
}

TEST_F(AnimationContentTest, ControllerFileIsLoadedOnceAndDrivesSpritesOpacityAndRotation) {
  SceneObject* root = world.CreateObject("walker");
  SceneObject* body = world.CreateObject("body", root);
  SceneObject* leg = world.CreateObject("leg", body);
  auto* sprite = body->AddComponent<FakeSprite>();
  root->AddComponent<test::AnimEventCounter>();
  auto* a = root->AddComponent<Animator>();
  auto* b = world.CreateObject("other")->AddComponent<Animator>();
  // An assertion, because the rest of the test needs the controller. The error text is read only
  // when the bind has failed, so errors[0] exists by then.
  ASSERT_TRUE(Bind(*a, "controller", "anim/walker.json")) << ctx.errors[0];
  ASSERT_TRUE(Bind(*b, "controller", "anim/walker.json"));
  // Both animators hold the same controller object: the second bind reuses what the first one
  // loaded.
  EXPECT_EQ(a->runtimeController(), b->runtimeController());
  // Writing the setting back gives the path it was read from, not the content of the file.
  EXPECT_EQ(a->type().FindField("controller")->write(*a), "anim/walker.json");

  LogCapture capture(log);
  a->SetFloat("speed", 1);
  world.Frame(0.125);  // the fade to Walk starts
  world.Frame(0.125);  // and is done: Walk at 0.125
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Walk"));
  EXPECT_NEAR(leg->transform().localEulerAngles().z, 0.f, 1e-3f);
  world.Frame(0.125);  // 0.25
  EXPECT_EQ(sprite->sprites, (std::vector<std::string>{"sprites/a.svg", "sprites/b.svg"}));
  EXPECT_EQ(sprite->opacity, 0.5f);
  // The leg stood at 0 degrees at 0.125 s and has reached 20 at 0.25 s.
  EXPECT_NEAR(leg->transform().localEulerAngles().z, 20.f, 1e-3f);
  EXPECT_EQ(root->GetComponent<test::AnimEventCounter>()->calls, 1);
  // "other" has no body to animate and no event receivers: reported at its bind, nothing else.
  EXPECT_EQ(capture.Lines().size(), 6u);
  for (const auto& line : capture.Lines()) EXPECT_NE(line.find("'other"), std::string::npos) << line;
}

// Walk through loop, stop and continue on one player. Each pass of the clip takes 0.5 s and fires
// Middle and End, so the counter tells how far the player has come.
TEST_F(AnimationContentTest, ClipPlayerLoopsStopsAndContinues) {
  SceneObject* tile = world.CreateObject("tile");
  SceneObject* body = world.CreateObject("body", tile);
  auto* sprite = body->AddComponent<FakeSprite>();
  world.CreateObject("leg", body);
  auto* counter = tile->AddComponent<test::AnimEventCounter>();
  auto* player = tile->AddComponent<ClipPlayer>();
  ASSERT_TRUE(Bind(*player, "clip", "anim/walk.clip.json"));
  // A refused clip leaves the earlier one in place: the passes below still play the walk.
  EXPECT_FALSE(Bind(*player, "clip", "anim/nothing.json"));
  EXPECT_EQ(ctx.errors.back(), "animation clip anim/nothing.json: cannot read the file");

  for (int i = 0; i < 8; ++i) world.Frame(0.125);  // two passes
  // Eight frames of 0.125 s are 1 s, or two passes of two events: 4.
  EXPECT_EQ(counter->calls, 4);
  // Only changes reach the renderer: a, b, a, b, then a at the start of the third pass.
  EXPECT_EQ(sprite->sprites.size(), 5u);
  // Called by its registered name, the way content reaches it, and not as a C++ method.
  player->CallOperation("Stop");
  for (int i = 0; i < 8; ++i) world.Frame(0.125);
  EXPECT_EQ(counter->calls, 4);
  // The second that went by while stopped is not added: the time is still the 1 s reached before
  // Stop.
  EXPECT_FLOAT_EQ(player->playbackTime(), 1.f);
  player->CallOperation("Play");
  world.Frame(0.125);
  world.Frame(0.125);
  EXPECT_EQ(counter->calls, 5);  // Middle of the third pass, not a repeat of the second's End
}

// The key search is hand-written for speed; it must find what std::upper_bound finds, at the keys
// themselves, between them, outside them and for times no clock should give.
TEST(AnimationClipKeys, TheKeyAtATimeIsTheLastAtOrBeforeItAsUpperBoundFindsIt) {
  // NaN compares false with every key, so upper_bound returns the end and the last key is
  // expected. Minus infinity lies before all keys and gives key 0.
  const float odd[] = {-0.f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  // Counts from 1 to 9 take in odd and even lengths and both sides of 2, 4 and 8, where a halving
  // search most easily goes wrong by one.
  for (size_t n = 1; n <= 9; ++n) {
    AnimationClip::Curve curve;
    // Squares give uneven gaps: 0.1, 0.35, 1.1, 2.35 and so on. The first key lies above 0, so the
    // probe at 0 falls before it.
    for (size_t k = 0; k < n; ++k) curve.times.push_back(0.1f + 0.25f * static_cast<float>(k * k));
    std::vector<float> probes(std::begin(odd), std::end(odd));
    // For each key: the key itself, the nearest float below it, which must still find the key
    // before, and a time just after it.
    for (float key : curve.times) probes.insert(probes.end(), {key, std::nextafter(key, -1.f), key + 0.01f});
    probes.push_back(0.f);
    for (float t : probes) {
      const auto it = std::upper_bound(curve.times.begin(), curve.times.end(), t);
      // A time before the first key is held at key 0; subtracting 1 there would wrap the unsigned
      // index around.
      const size_t expected = it == curve.times.begin() ? 0 : static_cast<size_t>(it - curve.times.begin()) - 1;
      EXPECT_EQ(curve.KeyAt(t), expected) << n << " keys, t " << t;
    }
  }
}

// Curves of one value skip the interpolation; they must sample to the bit what it gives, -0
// included (between two -0 keys the interpolation gives +0).
TEST(AnimationClipKeys, CurvesOfOneValueSampleWhatTheInterpolationGives) {
  const char* const kKeys[] = {"[[0, 2.5]]", "[[0, 2.5], [0.4, 2.5], [1, 2.5]]", "[[0, 0], [1, 0]]",
                               "[[0.2, -0.0], [0.6, -0.0]]", "[[0, 1], [0.5, 1], [1, 3]]"};
  for (const char* keys : kKeys) {
    for (bool step : {false, true}) {
      std::string error;
      auto clip = AnimationClip::Parse(
          nlohmann::json::parse(std::string(R"({"length": 1, "curves": [{"property": "position.x", "step": )") +
                                (step ? "true" : "false") + R"(, "keys": )" + keys + "}]}"),
          "test", error);
      ASSERT_TRUE(clip) << error;
      const AnimationClip::Curve& c = clip->curves()[0];
      for (float t : {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.45f, 0.6f, 0.75f, 1.f, 2.f}) {
        const size_t i = c.KeyAt(t);
        float expected = c.values[i];
        // The reference calculation. On a key, before the first and after the last, the key's
        // value is taken untouched. Between keys it is interpolated: with keys [0.5, 1] and [1,
        // 3], time 0.75 gives 1 + 2 * 0.5 = 2.
        if (!step && i + 1 < c.times.size() && t > c.times[i])
          expected += (c.values[i + 1] - c.values[i]) * ((t - c.times[i]) / (c.times[i + 1] - c.times[i]));
        // Compared as bits, because == holds -0 and +0 to be equal and would hide the difference
        // this test is about.
        EXPECT_EQ(std::bit_cast<uint32_t>(c.Sample(t)), std::bit_cast<uint32_t>(expected)) << keys << " at " << t;
      }
    }
  }
}

// However a player is switched off (itself, its object, an ancestor, a move under an inactive
// parent), it freezes and the others play on; switched on again, it continues. Players gone from
// the middle of the list first, so the ones after them have moved up in it.
TEST_F(AnimationContentTest, PlayersSwitchedOffAnyWayFreezeAndContinueWhenSwitchedOn) {
  std::string error;
  // Ten seconds is far longer than the 2 s played below, so no player wraps and its playback time
  // is simply the sum of its frames.
  auto clip = AnimationClip::Parse(nlohmann::json::parse(R"({"length": 10})"), "test", error);
  ASSERT_TRUE(clip) << error;
  // An inactive parent for the last case, which switches a player off by moving its group under
  // it.
  SceneObject* shelf = world.CreateObject("shelf");
  shelf->SetActive(false);
  const struct {
    const char* how;
    void (*off)(ClipPlayer&, SceneObject& shelf);
    void (*on)(ClipPlayer&, SceneObject& shelf);
  } cases[] = {
      {"Stop and Play", [](ClipPlayer& p, SceneObject&) { p.Stop(); }, [](ClipPlayer& p, SceneObject&) { p.Play(); }},
      {"its object", [](ClipPlayer& p, SceneObject&) { p.object().SetActive(false); },
       [](ClipPlayer& p, SceneObject&) { p.object().SetActive(true); }},
      {"an ancestor", [](ClipPlayer& p, SceneObject&) { p.object().parent()->SetActive(false); },
       [](ClipPlayer& p, SceneObject&) { p.object().parent()->SetActive(true); }},
      {"a move under an inactive parent",
       [](ClipPlayer& p, SceneObject& shelf) { p.object().parent()->SetParent(&shelf, false); },
       [](ClipPlayer& p, SceneObject&) { p.object().parent()->SetParent(nullptr, false); }},
  };
  for (const auto& c : cases) {
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < 4; ++i) {
      // Every player gets a group of its own, so switching off or moving a parent touches that one
      // player only.
      SceneObject* group = world.CreateObject("group");
      players.push_back(world.CreateObject("tile", group)->AddComponent<ClipPlayer>());
      players.back()->SetClip(clip);
    }
    world.Frame(0.25);
    // Removing the second of four makes the later ones move up. A list position remembered from
    // before would now point at the wrong player.
    world.Destroy(&players[1]->object());
    world.Frame(0.25);
    // Drops the pointer to the destroyed player; index 1 is now the one created third.
    players.erase(players.begin() + 1);
    ClipPlayer& switched = *players[1];
    c.off(switched, *shelf);
    for (int i = 0; i < 4; ++i) world.Frame(0.25);
    c.on(switched, *shelf);
    for (int i = 0; i < 2; ++i) world.Frame(0.25);
    // Two frames before the switch and two after it make 4 * 0.25 = 1 s. The four frames in
    // between are missing here but counted in the neighbours, which reach 2 s.
    EXPECT_FLOAT_EQ(switched.playbackTime(), 0.25f * 4) << c.how;
    EXPECT_FLOAT_EQ(players[0]->playbackTime(), 0.25f * 8) << c.how;
    EXPECT_FLOAT_EQ(players[2]->playbackTime(), 0.25f * 8) << c.how;
    for (ClipPlayer* p : players) world.Destroy(p->object().parent());
    // Lets the destroyed groups leave the world before the next case builds its own.
    world.Frame(0.25);
  }
}

// A sprite-only clip is not sampled again while its keys cannot have changed; every key change
// must still arrive on the frame a full sample would have found it, at key times that do not fall
// on frame boundaries, over many passes, after a rewind and when looping is switched off.
TEST_F(AnimationContentTest, ClipPlayerSpriteSwapsLandOnTheFramesOfAFullSample) {
  // The clips differ in how keys meet frames: between them, very close to a clip's end, about
  // three frames to a whole pass (0.01 s at 0.003 s), and exactly on a frame (0.5 s at 0.25 s).
  const struct {
    const char* clip;
    double frame;
    float speed;
  } cases[] = {
      {R"({"length": 0.6, "curves": [{"path": "v", "property": "sprite", "keys": [[0, "a"], [0.15, "b"], [0.3, "c"], [0.45, "d"]]}]})",
       1.0 / 60, 1},
      {R"({"length": 0.7, "curves": [{"path": "v", "property": "sprite", "keys": [[0.05, "a"], [0.1000001, "b"], [0.6999, "c"]]},
                                     {"path": "w", "property": "sprite", "keys": [[0, "x"], [0.35, "y"]]}]})",
       1.0 / 60, 1.37f},
      {R"({"length": 0.01, "curves": [{"path": "v", "property": "sprite", "keys": [[0, "a"], [0.004, "b"]]}]})", 0.003,
       1},
      {R"({"length": 1, "curves": [{"path": "v", "property": "sprite", "keys": [[0, "a"], [0.5, "b"]]}]})", 0.25, 1},
  };
  for (const auto& c : cases) {
    std::string error;
    auto clip = AnimationClip::Parse(nlohmann::json::parse(c.clip), "test", error);
    ASSERT_TRUE(clip) << error;
    SceneObject* root = world.CreateObject("root");
    auto* v = world.CreateObject("v", root)->AddComponent<FakeSprite>();
    auto* w = world.CreateObject("w", root)->AddComponent<FakeSprite>();
    auto* player = root->AddComponent<ClipPlayer>();
    player->speed = c.speed;
    player->SetClip(clip);
    // One list for each curve, in the order of the clip: curve 0 is on "v" and curve 1, where
    // there is one, on "w". With a single curve the list for "w" stays empty, and so must the
    // sprites it received.
    std::vector<std::string> expected[2];
    const std::string* last[2] = {nullptr, nullptr};
    double time = 0;
    // Plays the world and, beside it, a reference that samples the clip in full on every frame and
    // notes a sprite when the key has changed.
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        world.Frame(c.frame);
        // Adds the delta the world reports and not c.frame, so that rounding in the world's clock
        // does not set the reference apart from the player.
        time += static_cast<double>(world.time().deltaTime()) * c.speed;
        const float t = clip->SampleTime(time, player->loop);
        for (size_t k = 0; k < clip->curves().size(); ++k) {
          const std::string* s = clip->curves()[k].SampleSprite(t);
          // Compares the addresses of the key strings, so a change means another key was reached,
          // whatever its text.
          if (s != last[k]) expected[k].push_back(*(last[k] = s));
        }
      }
    };
    frames(1000);
    // The reference time goes back together with the player. The last sprite is kept on both
    // sides, so a rewind that lands on the same key expects no new write.
    player->Rewind();
    time = 0;
    frames(97);
    // Looping changes in the middle of play, so a moment worked out in advance for the next key
    // change must not outlive the switch.
    player->loop = false;
    frames(5);
    player->loop = true;
    frames(50);
    const std::string source = c.clip;
    EXPECT_EQ(v->sprites, expected[0]) << source;
    EXPECT_EQ(w->sprites, expected[1]) << source;
    // Makes sure enough swaps took place for the comparison to mean something.
    EXPECT_GT(v->sprites.size(), 8u) << source;
    world.Destroy(root);
    world.Frame(c.frame);
  }
}

}  // namespace
}  // namespace bv

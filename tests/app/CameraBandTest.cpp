// The follow camera frames every shipped level as a player needs it: along the whole replay the
// character stays in a band of the screen, the ground it runs on is above the thumb buttons, the
// next stretch of ground ahead is in view, spikes show before the character reaches them, and the
// view does not zoom in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "game/level/DeadZone.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedLevels.h"

namespace bv {
namespace {

using test::ShippedLevel;

constexpr float kAhead = 8;         // units of ground ahead that must be in view while running
constexpr float kSpikeWarning = 6;  // spikes this far ahead must already be in view
constexpr float kDeadlyDrop = 8;    // the shipped character's maxDropDistance
constexpr float kBandLeft = 0.2f, kBandRight = 0.8f;

class CameraBandTest : public testing::TestWithParam<ShippedLevel> {};

// The top edge of the on-screen buttons, in screen pixels from the top.
float ButtonsTop(World& world, UiSystem& ui) {
  ui.setScreenSize(1280, 720);
  ui.Layout(world);
  float top = 720;
  for (const char* name : {"left_button", "right_button", "jump_button"}) {
    SceneObject* button = ui.FindElement(world, name);
    EXPECT_NE(button, nullptr) << name;
    if (const UiRect* rect = button ? button->GetComponent<UiRect>() : nullptr)
      top = std::min(top, rect->screenRect().y);
  }
  return top;
}

TEST_P(CameraBandTest, TheReplayKeepsTheCharacterAndTheGroundAheadInView) {
  const ShippedLevel& level = GetParam();
  Log log;
  bool completed = false;
  log.AddSink([&completed](LogLevel, std::string_view line) { completed = completed || line == "Level Complete"; });
  std::string error;
  std::unique_ptr<InputScript> script = InputScript::Load(level.replay().string(), error);
  ASSERT_TRUE(script) << error;
  app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  options.headless = true;
  options.launch.requestedLevel = level.index;
  std::unique_ptr<app::GameRuntime> runtime = app::GameRuntime::Create(std::move(options), log, error);
  ASSERT_TRUE(runtime) << error;
  runtime->input().AddSource(script.get());
  ASSERT_TRUE(runtime->LoadFirstScene("Game", error)) << error;
  World& world = runtime->world();

  runtime->Run(1.5);  // the level is placed and the character has landed at the start portal
  const float buttonsTop = ButtonsTop(world, runtime->ui());
  PlayerMovement* player = world.FindComponent<PlayerMovement>();
  Camera* camera = Camera::main(world);
  ASSERT_TRUE(player && camera);
  std::vector<DeadZone*> spikes;
  for (SceneObject* root : world.roots()) root->GetComponentsInChildren<DeadZone>(spikes, true);
  const float size = camera->orthographicSize;
  const LayerMask ground = world.layers().GetMask({"Ground"});

  std::ostringstream faults;
  int faultCount = 0;
  auto fault = [&](const std::string& what) {
    if (++faultCount <= 8)
      faults << "t " << world.time().unscaledTimePrecise() << " at " << player->transform().position().x << ", "
             << player->transform().position().y << ": " << what << "\n";
  };
  int runWay = 0, runFrames = 0;
  for (int frame = 0; frame < 100 * 60 && !completed; ++frame) {
    world.Frame(1.0 / 60.0);
    if (completed || player->isDead || !player->object().activeInHierarchy()) continue;
    if (camera->orthographicSize != size) fault("the view size changed to " + std::to_string(camera->orthographicSize));
    const Vector3 feet = player->transform().position();
    const Vector3 onScreen = camera->WorldToScreenPoint(feet);
    const float head = camera->WorldToScreenPoint(feet + Vector3{0, 1.8f, 0}).y;
    if (onScreen.x < kBandLeft * 1280 || onScreen.x > kBandRight * 1280)
      fault("the character is at screen x " + std::to_string(onScreen.x));
    if (head < 0) fault("the character's head is above the screen");
    if (player->isOnGround && onScreen.y > buttonsTop)
      fault("the ground under the character is behind the buttons (y " + std::to_string(onScreen.y) + ")");
    const WorldRect view = camera->ViewRect();
    const float vx = player->GetComponent<Rigidbody2D>()->velocity().x;
    // A run is a run after half a second one way: a step back does not swing the view at once.
    const int way = vx > 4 ? 1 : vx < -4 ? -1 : 0;
    runFrames = way != 0 && way == runWay ? runFrames + 1 : 0;
    runWay = way;
    if (runFrames > 30 && way > 0 && view.max.x < feet.x + kAhead) fault("too little ground in view ahead, right");
    if (runFrames > 30 && way < 0 && view.min.x > feet.x - kAhead) fault("too little ground in view ahead, left");
    for (const DeadZone* zone : spikes) {
      const Vector3 at = zone->transform().position();
      const float ahead = (at.x - feet.x) * (vx >= 0 ? 1.f : -1.f);
      // The tips, the top of the strip, must show; spikes more than a deadly fall below are not
      // what a runner on that ground needs to see.
      // Spikes under a bridge or a ledge ahead stay hidden by it.
      const float tips = at.y + 0.45f;
      if (!player->isOnGround || std::fabs(vx) <= 4 || ahead <= 2 || ahead >= kSpikeWarning ||
          feet.y - at.y > kDeadlyDrop)
        continue;
      if (runtime->physics().Raycast({at.x, feet.y + 0.5f}, {0, -1}, feet.y - tips, ground)) continue;
      if (tips < view.min.y || tips > view.max.y)
        fault("spikes at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " are out of view (" +
              std::to_string(view.min.y) + " to " + std::to_string(view.max.y) + ")");
    }
  }
  EXPECT_TRUE(completed) << "the replay no longer finishes " << level.name;
  EXPECT_EQ(faultCount, 0) << faultCount << " framing faults in " << level.name << ", the first:\n" << faults.str();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraBandTest, testing::ValuesIn(test::ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });

}  // namespace
}  // namespace bv

// A level drawn every frame as a window draws it (the software renderer into memory, the
// interface laid out each frame, sounds through the silent device): once every size it shows is
// prepared, a frame allocates nothing, standing or running, or with the HUD's coin total changing
// every frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/GameRuntime.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/ui/Text.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

TEST(WindowedFrameAllocationTest, ALevelFrameDrawnInMemoryAllocatesNothingOnceWarm) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  enum class Extra { None, Counting };
  struct Case {
    const char* name;
    const char* script;  // input of the run
    Extra extra = Extra::None;
  };
  const Case cases[] = {
      {"standing", R"({"events": []})"},
      // Running into the first wall of level 1 and pushing against it.
      {"running", R"({"events": [{"t": 0.2, "down": "Right"}]})"},
      // The HUD's coin total shows a new number every frame (a total counted up).
      {"counting", R"({"events": []})", Extra::Counting},
  };
  for (const Case& c : cases) {
    Log log;
    app::RuntimeOptions options;
    options.contentRoot = BRENVOLT_SOURCE_CONTENT;
    options.launch.requestedLevel = 0;
    std::string error;
    auto runtime = app::GameRuntime::Create(std::move(options), log, error);
    ASSERT_TRUE(runtime) << error;
    auto backend = OffscreenBackend::Create(1280, 720, &error);
    ASSERT_TRUE(backend) << error;
    runtime->renderer().setBackend(backend.get());
    auto script = InputScript::Parse(c.script, "test", error);
    ASSERT_TRUE(script) << error;
    runtime->input().AddSource(script.get());
    ASSERT_TRUE(runtime->LoadFirstScene("Game", error)) << error;
    World& world = runtime->world();
    Text* coins = nullptr;
    if (UIManager* ui = world.FindComponent<UIManager>()) coins = ui->coinText.get();
    int total = 0;
    // Each frame's own work for the case, then the frame.
    auto step = [&] {
      if (c.extra == Extra::Counting && coins) {
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "%d", ++total);
        coins->text.assign(digits, static_cast<size_t>(n));
      }
      world.Frame(1.0 / 60);
    };
    ASSERT_TRUE(c.extra != Extra::Counting || coins) << "no coin total";
    for (int f = 0; f < 10 * 60; ++f) step();
    const uint64_t made = backend->preparedMade();
    size_t worst = 0;
    int allocating = 0;
    for (int f = 0; f < 120; ++f) {
      test::AllocationCounter counter;
      step();
      worst = std::max(worst, counter.count());
      if (counter.count()) ++allocating;
    }
    EXPECT_EQ(allocating, 0) << c.name << ": up to " << worst << " allocations in a frame";
    EXPECT_EQ(backend->preparedMade(), made) << c.name << ": copies made once warm";
    runtime->renderer().setBackend(nullptr);
  }
}

}  // namespace
}  // namespace bv

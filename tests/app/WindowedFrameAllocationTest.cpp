// A level drawn every frame as a window draws it (the software renderer into memory, the
// interface laid out each frame, sounds through the silent device): once every size it shows is
// prepared, a frame allocates nothing, standing or running.
#include <gtest/gtest.h>

#include <string>

#include "app/GameRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

TEST(WindowedFrameAllocationTest, ALevelFrameDrawnInMemoryAllocatesNothingOnceWarm) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  struct Case {
    const char* name;
    const char* script;  // input of the run
  };
  const Case cases[] = {
      {"standing", R"({"events": []})"},
      // Running into the first wall of level 1 and pushing against it.
      {"running", R"({"events": [{"t": 0.2, "down": "Right"}]})"},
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
    for (int f = 0; f < 10 * 60; ++f) runtime->world().Frame(1.0 / 60);
    size_t worst = 0;
    int allocating = 0;
    for (int f = 0; f < 120; ++f) {
      test::AllocationCounter counter;
      runtime->world().Frame(1.0 / 60);
      worst = std::max(worst, counter.count());
      if (counter.count()) ++allocating;
    }
    EXPECT_EQ(allocating, 0) << c.name << ": up to " << worst << " allocations in a frame";
    runtime->renderer().setBackend(nullptr);
  }
}

}  // namespace
}  // namespace bv

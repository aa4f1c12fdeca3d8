#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camera/FPSCounterScript.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

std::vector<std::pair<std::string, std::string>> written;  // (object, text)

class FPSCounterScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    written.clear();
    world.Provide(&writer);
    label = world.CreateObject("FpsText");
    counter = world.CreateObject("Fps")->AddComponent<FPSCounterScript>();
    counter->text = label;
  }
  FPSCounterScript::TextWriter writer{[](SceneObject& o, std::string_view v) { written.emplace_back(o.name(), v); }};
  Log log;
  World world{log};
  SceneObject* label = nullptr;
  FPSCounterScript* counter = nullptr;
};

TEST_F(FPSCounterScriptTest, AveragesTheLastTwentyFiveRealFrames) {
  world.time().setTimeScale(0);  // the counter measures real time
  world.Frame(0.02);
  EXPECT_EQ(counter->shownText(), "1250");  // 24 empty slots: reads high at first
  for (int i = 0; i < 24; ++i) world.Frame(0.02);
  EXPECT_EQ(counter->shownText(), "50");
  EXPECT_EQ(counter->lastFrameIndex, 0);
  for (int i = 0; i < 25; ++i) world.Frame(0.04);  // the old frames have all dropped out
  EXPECT_EQ(counter->shownText(), "25");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), (std::pair<std::string, std::string>{"FpsText", "25"}));
  EXPECT_EQ(written.size(), 50u);
}

TEST_F(FPSCounterScriptTest, HalvesRoundToEven) {
  // 25 frames' worth of time in two slots: this frame's 0.5 s and one set beforehand.
  struct Case {
    float other;
    const char* shown;
  };
  for (const Case& c : {Case{1.5f, "12"}, Case{9.5f, "2"}, Case{3.5f, "6"}}) {  // 12.5, 2.5 and 6.25
    counter->frameDeltaTimeArray = {};
    counter->frameDeltaTimeArray[1] = c.other;
    counter->lastFrameIndex = 0;
    world.Frame(0.5);
    EXPECT_EQ(counter->shownText(), c.shown) << c.other;
  }
}

TEST_F(FPSCounterScriptTest, ZeroLengthFramesAndBadIndexAreSafe) {
  counter->lastFrameIndex = 99;  // from content
  world.Frame(0);
  EXPECT_EQ(counter->shownText(), "");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(counter->lastFrameIndex, 1);

  counter->text.reset();  // no text to show it on: still counted
  world.Frame(0.1);
  EXPECT_EQ(counter->shownText(), "250");
  EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace bv

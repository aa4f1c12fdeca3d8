/*
 * Checks how a screen's width and height become the canvas scaler's match value: the aspect is
 * rounded to two decimals, then gives 0.5 below 0.70 and 0 from there up. The first test calls the
 * static functions directly. The second lets the component do it at start, with the screen size
 * taken from the camera and the scaler reached through functions provided to the world.
 */
#include <gtest/gtest.h>

#include "game/camera/CanvasSetting.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace bv {
namespace {

TEST(CanvasSettingTest, MatchByRoundedAspect) {
  struct Case {
    int width, height;
    float aspect, match;
  };
  const Case cases[] = {
      {1080, 1920, 0.56f, 0.5f},                            // portrait phone
      {720, 1080, 0.67f, 0.5f},  {695, 1000, 0.69f, 0.5f},  // 0.695 is just below the half in binary
      {697, 1000, 0.70f, 0.f},                              // rounds up onto the threshold
      {7, 10, 0.70f, 0.f},       {768, 1024, 0.75f, 0.f},  {1920, 1080, 1.78f, 0.f},  // any landscape screen
      {1, 1, 1.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // The match follows the rounded aspect: 697 by 1000 is 0.697, under the threshold, yet it
    // becomes 0.70 and gets 0.
    EXPECT_FLOAT_EQ(CanvasSetting::RoundedAspect(c.width, c.height), c.aspect);
    EXPECT_EQ(CanvasSetting::MatchFor(c.width, c.height), c.match);
  }
}

// Stands in for the interface toolkit's scaler.
class FakeScaler : public Component {
  BV_COMPONENT(FakeScaler)
 public:
  // Neither possible result is -1, so this value shows a scaler that was left alone.
  float match = -1;
};
BV_DEFINE_COMPONENT(FakeScaler)
void FakeScaler::Describe(TypeBuilder<FakeScaler>&) {}

TEST(CanvasSettingTest, StartSetsTheScalerOnItsObjectFromTheScreen) {
  // One function finds the scaler and the other writes to it. The cast holds because the second
  // receives only what the first returned.
  CanvasSetting::ScalerAccess access{[](SceneObject& o) -> Component* { return o.GetComponent<FakeScaler>(); },
                                     [](Component& s, float m) { static_cast<FakeScaler&>(s).match = m; }};
  Log log;
  World world(log);
  world.Provide(&access);
  world.CreateObject("Main Camera")->AddComponent<Camera>()->SetScreenSize(1080, 1920);

  SceneObject* canvas = world.CreateObject("Canvas");
  auto* scaler = canvas->AddComponent<FakeScaler>();
  auto* setting = canvas->AddComponent<CanvasSetting>();
  auto* lone = world.CreateObject("No scaler")->AddComponent<CanvasSetting>();
  world.Frame(1.0 / 60);
  EXPECT_EQ(setting->MainCan.get(), scaler);
  EXPECT_EQ(scaler->match, 0.5f);
  EXPECT_FALSE(lone->MainCan);

  world.Provide<CanvasSetting::ScalerAccess>(nullptr);
  auto* later = world.CreateObject("Canvas 2")->AddComponent<FakeScaler>();
  later->object().AddComponent<CanvasSetting>();
  world.Frame(1.0 / 60);
  EXPECT_EQ(later->match, -1);  // nothing provided: nothing changes
}

}  // namespace
}  // namespace bv

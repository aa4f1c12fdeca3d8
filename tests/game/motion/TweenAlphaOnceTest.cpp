/*
 * Checks a one-shot opacity fade by stepping a bare world in 1/60 s frames and reading the
 * component's opacity between steps. The fade starts on enabling, so the tests control when that
 * happens: one through a batch, the other by switching the component off and on. Completion is
 * counted on a separate object, which survives the destruction of the fader.
 */
#include "game/motion/TweenAlphaOnce.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

using TweenAlphaOnceTest = MotionFixture;

TEST_F(TweenAlphaOnceTest, FadesTheSpriteRendererFirstElseTheImageElseNothing) {
  struct Case {
    const char* name;
    bool sprite, image;
    float spriteAlpha, imageAlpha;  // after the fade
    int events;
  } cases[] = {
      {"both", true, true, 0.25f, 1, 1},
      {"image only", false, true, 1, 0.25f, 1},
      {"neither", false, false, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionTestCounter* counter = nullptr;
    OperationList event = CountingEvent(counter);
    SceneObject* o = world.CreateObject("fader");
    world.BeginBatch();  // as content does: settings in place before creation
    SpriteRenderer* sprite = c.sprite ? o->AddComponent<SpriteRenderer>() : nullptr;
    MotionTestImage* image = c.image ? o->AddComponent<MotionTestImage>() : nullptr;
    auto* fade = o->AddComponent<TweenAlphaOnce>();
    fade->duration = 0.5f;
    fade->initialDelay = 0.25f;
    fade->easeType = Ease::Linear;
    fade->finalAlpha = 0.25f;
    fade->CompleteEvent = event;
    world.CommitBatch();

    // A missing component reads as 1, matching its table entry. With both present, an image still
    // at 1 proves that the sprite alone was faded.
    auto spriteAlpha = [&] { return sprite ? sprite->color.a : 1.f; };
    auto imageAlpha = [&] { return image ? image->a : 1.f; };

    Seconds(0.2);  // still in the start delay
    EXPECT_FLOAT_EQ(spriteAlpha(), 1);
    EXPECT_FLOAT_EQ(imageAlpha(), 1);
    // Delay 0.25 plus duration 0.5 ends the fade at 0.75 s; this reads it at 0.8 s.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(spriteAlpha(), c.spriteAlpha);
    EXPECT_FLOAT_EQ(imageAlpha(), c.imageAlpha);
    EXPECT_EQ(counter->hits, c.events);
    world.DestroyImmediate(o);
  }
}

TEST_F(TweenAlphaOnceTest, PlaysAgainOnEveryEnablingFromThePresentOpacity) {
  SceneObject* o = world.CreateObject("fader");
  auto* image = o->AddComponent<MotionTestImage>();
  auto* fade = o->AddComponent<TweenAlphaOnce>();  // enabled with a zero duration: lands at once
  Frames(2);
  EXPECT_FLOAT_EQ(image->a, 0);
  fade->setEnabled(false);
  // The opacity set while disabled becomes the next start: linear from 0.8 to 0.4 passes 0.6 at
  // half time.
  image->a = 0.8f;
  fade->finalAlpha = 0.4f;
  fade->duration = 1;
  fade->easeType = Ease::Linear;
  fade->setEnabled(true);
  Seconds(0.5);
  EXPECT_NEAR(image->a, 0.6f, 0.02f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(image->a, 0.4f);
}

}  // namespace
}  // namespace bv::test

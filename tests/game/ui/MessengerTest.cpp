/*
 * Exercises the toast that shows a short message over the game: how long a timed message stays,
 * what Show does without a text, and which of two messengers remains. Each test builds its own
 * Toast, a small world with one wired messenger, then steps it in frames of 1/60 s and reads the
 * panel and the text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/Messenger.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace bv {
namespace {

struct Toast {
  Toast() {
    // The batch holds back waking until CommitBatch, so the messenger wakes with its panel and
    // text already assigned.
    world.BeginBatch();
    SceneObject* root = world.CreateObject("Toast");
    panel = world.CreateObject("Panel", root);
    panel->SetActive(false);
    text = world.CreateObject("Text", panel)->AddComponent<Text>();
    messenger = root->AddComponent<Messenger>();
    messenger->messagePanel = panel;
    messenger->messageText = text;
    world.CommitBatch();
  }
  // The sum of many 1/60 steps is not exact; the 1e-9 keeps a rounding remainder from adding one
  // more frame.
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 1.0 / 60) world.Frame(1.0 / 60);
  }
  Log log;
  World world{log};
  SceneObject* panel = nullptr;
  Text* text = nullptr;
  Messenger* messenger = nullptr;
};

TEST(MessengerTest, TimedMessageHidesAfterItsGameTimeAndStaysWhilePaused) {
  Toast toast;
  toast.messenger->Show("Network Not Available", true);
  EXPECT_EQ(toast.text->text, "Network Not Available");
  EXPECT_TRUE(toast.panel->activeSelf());
  toast.world.time().setTimeScale(0);
  toast.Seconds(5);
  EXPECT_TRUE(toast.panel->activeSelf());
  toast.world.time().setTimeScale(1);
  toast.Seconds(2.9);
  EXPECT_TRUE(toast.panel->activeSelf());
  // Brings the running time since the pause to about 3.1 s, so the message must go between 2.9 s
  // and 3.1 s. The 5 s paused do not count.
  toast.Seconds(0.2);
  EXPECT_FALSE(toast.panel->activeSelf());
}

TEST(MessengerTest, UntimedMessageStaysAndAToastWithoutTextIgnoresShow) {
  Toast toast;
  toast.messenger->Show("Not Enough Coins", false);
  toast.Seconds(10);
  EXPECT_TRUE(toast.panel->activeSelf());
  toast.panel->SetActive(false);
  toast.messenger->messageText.reset();
  toast.messenger->Show("ignored", true);
  EXPECT_FALSE(toast.panel->activeSelf());
  EXPECT_EQ(toast.text->text, "Not Enough Coins");
}

TEST(MessengerTest, SecondToastRemovesItselfAtTheEndOfTheFrame) {
  Toast toast;
  // A Ref and not a plain pointer, because the object is gone when it is tested below.
  Ref<SceneObject> other = toast.world.CreateObject("Other");
  other->AddComponent<Messenger>();
  EXPECT_EQ(Messenger::Instance.get(), toast.messenger);
  toast.world.Frame(1.0 / 60);
  EXPECT_FALSE(other);
  EXPECT_EQ(Messenger::Instance.get(), toast.messenger);
}

}  // namespace
}  // namespace bv

// Keys and pads on the interface: which buttons take the focus, how it moves, and what submit and
// cancel click, on small canvases made in code.
#include <gtest/gtest.h>

#include "platform/ui/UiFocus.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bv {
namespace {

using test::UiCounter;
using test::UiRig;

struct FocusRig {
  FocusRig() {
    rig.world.AddSystem(&focus);
    canvas = rig.AddCanvas("Menu");
    counter = canvas->AddComponent<UiCounter>();
    // Two on the left, one at the right of the lower one; y up, from the bottom left.
    top = rig.AddButton(canvas, "Top", {0, 0}, {200, 80}, {100, 400}, counter);
    bottom = rig.AddButton(canvas, "Bottom", {0, 0}, {200, 80}, {100, 200}, counter);
    side = rig.AddButton(canvas, "Side", {0, 0}, {200, 80}, {700, 220}, counter);
    // Never focused: a hold button (no onClick) and one marked off.
    Button* hold = rig.AddButton(canvas, "Hold", {0, 0}, {200, 80}, {100, 300});
    hold->onPress.push_back(counter->Call("Press"));
    rig.AddButton(canvas, "Off", {0, 0}, {200, 80}, {400, 400}, counter)->focusable = false;
  }
  void Tap(Key key) {
    rig.input.FeedKey(key, true);
    rig.Frame();
    rig.input.FeedKey(key, false);
    rig.Frame();
  }
  void Settle() {
    for (int i = 0; i < 16; ++i) rig.Frame();  // past UiFocus::kSettleSeconds
  }
  std::string Focused() const { return focus.visible() ? focus.focused()->object().name() : ""; }

  UiRig rig;
  UiFocus focus;
  SceneObject* canvas = nullptr;
  UiCounter* counter = nullptr;
  Button *top = nullptr, *bottom = nullptr, *side = nullptr;
};

TEST(UiFocus, DirectionsMoveToTheNearestButtonThatWayAndSubmitClicksIt) {
  FocusRig f;
  struct Step {
    Key key;
    const char* focused;
    int clicks;
  } steps[] = {
      {Key::Down, "Top", 0},  // the first press only shows the focus, on the first button
      {Key::Up, "Top", 0},    // nothing above: it stays
      {Key::S, "Bottom", 0},  // past the hold button, which never takes it
      {Key::Right, "Side", 0}, {Key::GamepadDpadUp, "Top", 0},  // up from the side: the off button is skipped
      {Key::Return, "Top", 1}, {Key::GamepadDpadDown, "Bottom", 1}, {Key::GamepadSouth, "Bottom", 2},
  };
  for (const Step& s : steps) {
    f.Tap(s.key);
    f.Settle();
    EXPECT_EQ(f.Focused(), s.focused) << KeyName(s.key);
    EXPECT_EQ(f.counter->clicks, s.clicks) << KeyName(s.key);
  }
  EXPECT_EQ(f.counter->presses, 2) << "a click presses and releases as a pointer does";

  f.rig.input.FeedGamepadAxis(GamepadAxis::LeftX, 0.9f);  // the stick: one move per lean
  for (int i = 0; i < 3; ++i) f.rig.Frame();
  EXPECT_EQ(f.Focused(), "Side");
  f.rig.input.FeedGamepadAxis(GamepadAxis::LeftX, 0);
  f.rig.Frame();

  // A pointer hides the focus; the next key shows it again where it was, without acting.
  f.rig.input.FeedPointer(PointerEventType::Down, kMousePointerId, {5, 5});
  f.rig.Frame();
  EXPECT_EQ(f.Focused(), "");
  f.Tap(Key::Space);
  EXPECT_EQ(f.Focused(), "Side");
  EXPECT_EQ(f.counter->clicks, 2);
}

TEST(UiFocus, APanelOverAVeilKeepsTheFocusUntilItClosesAndCancelClicksItsBackButton) {
  FocusRig f;
  f.Tap(Key::Down);
  ASSERT_EQ(f.Focused(), "Top");
  SceneObject* over = f.rig.AddCanvas("Over", {}, 0.5f, 5);
  UiRect* veil = f.rig.AddRect(over, "Veil", {0, 0}, {0, 0});
  veil->anchorMax = {1, 1};
  veil->object().AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
  auto* panelCounter = over->AddComponent<UiCounter>();
  f.rig.AddButton(&veil->object(), "Ok", {0.5f, 0.5f}, {200, 80}, {0, 60}, panelCounter);
  Button* back = f.rig.AddButton(&veil->object(), "Back", {0.5f, 0.5f}, {200, 80}, {0, -60}, panelCounter);
  back->cancel = true;
  f.rig.Frame();
  EXPECT_EQ(f.Focused(), "Ok") << "the buttons under the veil cannot be pressed, so cannot be focused";
  f.Tap(Key::Return);
  EXPECT_EQ(panelCounter->clicks, 0) << "a submit as the panel comes up is taken for one meant for play";
  f.Settle();
  f.Tap(Key::Down);
  EXPECT_EQ(f.Focused(), "Back");
  f.Tap(Key::Up);
  f.Tap(Key::Escape);
  EXPECT_EQ(panelCounter->clicks, 1) << "cancel clicks the back button wherever the focus is";
  EXPECT_EQ(f.counter->clicks, 0);

  // Closed, the focus is back where it was; without a back button, cancel does nothing.
  over->SetActive(false);
  f.rig.Frame();
  EXPECT_EQ(f.Focused(), "Top");
  f.Tap(Key::GamepadEast);
  EXPECT_EQ(f.counter->clicks, 0);
  EXPECT_FALSE(f.focus.cancelTakenThisFrame());

  // A panel without a veil, beside the focused button, takes the focus all the same.
  SceneObject* popup = f.rig.AddCanvas("Popup", {}, 0.5f, 5);
  f.rig.AddButton(popup, "Share", {1, 1}, {200, 80}, {-300, -100}, panelCounter);
  f.rig.Frame();
  EXPECT_EQ(f.Focused(), "Share");
  popup->SetActive(false);
  f.rig.Frame();
  EXPECT_EQ(f.Focused(), "Top");
}

}  // namespace
}  // namespace bv

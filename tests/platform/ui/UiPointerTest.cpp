#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/content/TempContent.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bv {
namespace {

using test::PointerProbe;
using test::UiCounter;
using test::UiRig;
using Type = PointerEventType;

PointerProbe* AddTarget(UiRig& rig, SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                        Vector2 position = {}) {
  UiRect* r = rig.AddRect(parent, name, anchor, size, position);
  r->object().AddComponent<Image>();
  return r->object().AddComponent<PointerProbe>();
}

TEST(UiPointer, TheTopmostTargetTakesTheDown) {
  UiRig rig;
  SceneObject* back = rig.AddCanvas("Back", {}, 0, 0);
  SceneObject* front = rig.AddCanvas("Front", {}, 0, 1);
  PointerProbe* wide = AddTarget(rig, back, "wide", {0.5f, 0.5f}, {1280, 720});
  PointerProbe* small = AddTarget(rig, front, "small", {0.5f, 0.5f}, {200, 200});
  PointerProbe* later = AddTarget(rig, front, "later", {0.5f, 0.5f}, {50, 50});  // a later sibling, over small
  // A label on small without a handler of its own: the press goes up to small.
  UiRect* label = rig.AddRect(&small->object(), "label", {0, 0}, {100, 100});
  label->object().AddComponent<Text>()->text = "hi";
  rig.Frame();

  auto hits = [&](Vector2 at) { return rig.ui.Raycast(rig.world, at); };
  EXPECT_EQ(hits({640, 360}), &later->object());
  EXPECT_EQ(hits({700, 300}), &small->object());
  EXPECT_EQ(hits({560, 430}), &label->object());
  EXPECT_EQ(hits({10, 10}), &wide->object());
  EXPECT_EQ(hits({-5, 10}), nullptr);

  EXPECT_TRUE(rig.Pointer(Type::Down, 0, {560, 430}));
  EXPECT_EQ(small->downs.size(), 1u) << "the label's nearest handler";

  // What lets pointers through: no raycast target, a group that blocks no raycasts; a higher
  // sorting order puts the back canvas on top.
  later->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(hits({640, 360}), &small->object());
  small->object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(hits({640, 360}), &wide->object());
  back->GetComponent<Canvas>()->sortingOrder = 2;
  small->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  EXPECT_EQ(hits({640, 360}), &wide->object());
  // A masked child is hit only inside its mask.
  wide->object().AddComponent<Mask>();
  wide->GetComponent<UiRect>()->sizeDelta = {100, 100};
  PointerProbe* spill = AddTarget(rig, &wide->object(), "spill", {0.5f, 0.5f}, {600, 600});
  rig.Frame();
  EXPECT_EQ(hits({640, 360}), &spill->object());
  EXPECT_EQ(hits({640, 600}), nullptr);
}

TEST(UiPointer, FingersHoldButtonsIndependently) {
  UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas", {1280, 720}, 0.5f);
  UiCounter* leftCount = canvas->AddComponent<UiCounter>();
  SceneObject* other = rig.world.CreateObject("other");
  UiCounter* rightCount = other->AddComponent<UiCounter>();
  Button* left = rig.AddButton(canvas, "left", {0, 0}, {160, 160}, {40, 40}, leftCount);
  Button* right = rig.AddButton(canvas, "right", {0, 0}, {160, 160}, {230, 40}, rightCount);
  rig.Frame();
  Vector2 l = UiRig::Center(*left), r = UiRig::Center(*right);

  rig.Pointer(Type::Down, 0, l);
  rig.Pointer(Type::Down, 1, r);
  EXPECT_TRUE(left->pressed() && right->pressed());
  EXPECT_EQ(leftCount->presses, 1);
  EXPECT_EQ(rightCount->presses, 1);

  // A second finger on the held left button, and its release, change nothing.
  rig.Pointer(Type::Down, 2, l + Vector2{20, 0});
  rig.Pointer(Type::Up, 2, l + Vector2{20, 0});
  EXPECT_TRUE(left->pressed());
  EXPECT_EQ(leftCount->presses, 1);
  EXPECT_EQ(leftCount->releases, 0);

  // Releasing the right finger leaves the left one holding.
  rig.Pointer(Type::Up, 1, r);
  EXPECT_FALSE(right->pressed());
  EXPECT_TRUE(left->pressed());
  EXPECT_EQ(rightCount->releases, 1);
  EXPECT_EQ(rightCount->clicks, 1);

  // The left finger slides off onto the right button and lifts there: the left button lets go
  // (no click), the right one is untouched.
  EXPECT_TRUE(rig.Pointer(Type::Move, 0, r));
  EXPECT_TRUE(rig.Pointer(Type::Up, 0, r));
  EXPECT_FALSE(left->pressed());
  EXPECT_EQ(leftCount->releases, 1);
  EXPECT_EQ(leftCount->clicks, 0);
  EXPECT_EQ(rightCount->presses, 1);
  EXPECT_FALSE(rig.ui.IsPointerCaptured(0));

  // A button hidden while held still hears its finger lift, so a hold cannot stick.
  rig.Pointer(Type::Down, 3, l);
  left->object().SetActive(false);
  rig.Pointer(Type::Up, 3, l);
  EXPECT_EQ(leftCount->releases, 2);
  EXPECT_EQ(leftCount->clicks, 0);

  // Not interactable through a group: presses are ignored but still consumed.
  left->object().SetActive(true);
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_TRUE(rig.Pointer(Type::Down, 4, l));
  EXPECT_FALSE(left->pressed());
  rig.Pointer(Type::Up, 4, l);
  EXPECT_EQ(leftCount->presses, 2);
}

// The look a button refreshes every frame follows exactly the groups IsInteractable reads: one
// refusing at or above it, enabled and not gone, greys it; one elsewhere, or one woken only later
// with its panel, is seen the same way.
TEST(UiPointer, AButtonLooksDisabledJustWhileAGroupAboveRefuses) {
  UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas", {1280, 720}, 0.5f);
  SceneObject* panel = &rig.AddRect(canvas, "panel", {0, 0}, {400, 400})->object();
  SceneObject* side = &rig.AddRect(canvas, "side", {1, 0}, {100, 100})->object();
  Button* button = rig.AddButton(panel, "button", {0, 0}, {160, 160}, {40, 40});
  Graphic* look = button->GetComponent<Graphic>();
  auto greyed = [&] {
    rig.Frame();
    EXPECT_EQ(look->stateTint() == button->disabledColor, !button->IsInteractable());
    return look->stateTint() == button->disabledColor;
  };
  EXPECT_FALSE(greyed());

  CanvasGroup* elsewhere = side->AddComponent<CanvasGroup>();
  elsewhere->interactable = false;
  EXPECT_FALSE(greyed());

  CanvasGroup* above = canvas->AddComponent<CanvasGroup>();
  above->interactable = false;
  EXPECT_TRUE(greyed());
  above->setEnabled(false);
  EXPECT_FALSE(greyed());
  above->setEnabled(true);
  EXPECT_TRUE(greyed());
  rig.world.Destroy(above);  // gone at the end of the frame, so the frame after shows it
  rig.Frame();
  EXPECT_FALSE(greyed());

  // A group added to a panel while it is hidden wakes with it.
  panel->SetActive(false);
  panel->AddComponent<CanvasGroup>()->interactable = false;
  panel->SetActive(true);
  EXPECT_TRUE(greyed());
  panel->GetComponent<CanvasGroup>()->interactable = true;
  EXPECT_FALSE(greyed());
}

TEST(UiPointer, InputEventsAndScriptedScreenButtonsTakeThePointerPath) {
  UiRig rig;
  rig.ui.setPointerScale(2);  // a high-density window reports points
  rig.ui.setScreenSize(2560, 1440);
  SceneObject* canvas = rig.AddCanvas("Canvas", {1280, 720}, 0.5f);
  UiCounter* count = canvas->AddComponent<UiCounter>();
  Button* jump = rig.AddButton(canvas, "jump_button", {1, 0}, {170, 170}, {-40, 40}, count);
  PointerProbe* probe = jump->object().AddComponent<PointerProbe>();  // after the button: not its handler
  rig.Frame();

  Vector2 centre = UiRig::Center(*jump);  // output pixels
  rig.input.FeedPointer(Type::Down, 0, centre / 2);
  rig.input.FeedPointer(Type::Down, 1, {10, 10});
  rig.Frame();
  EXPECT_TRUE(jump->pressed());
  EXPECT_TRUE(rig.ui.EventConsumed(0));
  EXPECT_FALSE(rig.ui.EventConsumed(1)) << "nothing there";
  EXPECT_TRUE(probe->downs.empty());
  rig.input.FeedPointer(Type::Up, 0, centre / 2);
  rig.Frame();
  EXPECT_EQ(count->clicks, 1);

  // A scripted press reaches the button by its name, with a pointer id reserved for that name,
  // and holds it across frames until the scripted release.
  LogCapture capture(rig.log);
  rig.input.FeedScreenButton("jump_button", true);
  rig.Frame();
  EXPECT_TRUE(jump->pressed());
  EXPECT_EQ(jump->pressingPointer(), UiSystem::kScreenButtonPointerBase);
  rig.Frame();
  EXPECT_TRUE(jump->pressed());
  EXPECT_EQ(count->presses, 2);
  rig.input.FeedScreenButton("jump_button", false);
  rig.Frame();
  EXPECT_FALSE(jump->pressed());
  EXPECT_EQ(count->releases, 2);
  EXPECT_EQ(count->clicks, 2);

  rig.input.FeedScreenButton("pause_button", true);
  rig.input.FeedScreenButton("pause_button", false);
  rig.Frame();
  EXPECT_TRUE(capture.Contains("no on-screen button named 'pause_button' to press"));
  EXPECT_EQ(count->presses, 2);
}

TEST(UiPointer, ButtonListsWiredInASceneCallTheirOperations) {
  test::TempContent files;
  files.Write("scenes/Menu.json", R"({"objects": [
    {"id": "counter", "name": "Counter", "components": [{"type": "UiCounter"}]},
    {"name": "Canvas", "components": [{"type": "UiRect"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "settings": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}],
     "children": [
      {"name": "play_button", "components": [
        {"type": "UiRect", "settings": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120]}},
        {"type": "Image", "settings": {"color": "#3080ff"}},
        {"type": "Button", "settings": {
          "onClick": [{"target": {"ref": "counter"}, "component": "UiCounter", "operation": "Click"},
                      {"target": "Counter", "component": "UiCounter", "operation": "Click"}],
          "onPress": [{"target": {"ref": "counter"}, "component": "UiCounter", "operation": "Press"}],
          "onRelease": [{"target": {"ref": "counter"}, "component": "UiCounter", "operation": "Release"}]}}
      ]}
    ]}
  ]})");
  UiRig rig;
  ContentLibrary library(files.root());
  ContentSceneLoader loader(library);
  rig.world.SetSceneLoader(&loader);
  std::string error;
  ASSERT_TRUE(rig.world.LoadSceneNow("Menu", &error)) << error;
  rig.Frame();
  auto* counter = rig.world.FindObject("Counter")->GetComponent<UiCounter>();
  SceneObject* button = rig.ui.FindElement(rig.world, "play_button");
  ASSERT_TRUE(button);
  Vector2 centre = UiRig::Center(*button->GetComponent<UiRect>());
  EXPECT_EQ(centre.x, 640);

  rig.input.FeedPointer(Type::Down, kMousePointerId, centre);
  rig.Frame();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(counter->clicks, 0);
  rig.input.FeedPointer(Type::Up, kMousePointerId, centre + Vector2{100, 0});  // still inside
  rig.Frame();
  EXPECT_EQ(counter->releases, 1);
  EXPECT_EQ(counter->clicks, 2) << "both click calls";
}

TEST(UiPointer, ScrollViewDragsClampedContentAndTakesOverAButtonsPointer) {
  UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas");
  UiRect* view = rig.AddRect(canvas, "view", {0, 0}, {200, 200});
  view->object().AddComponent<Image>();
  view->object().AddComponent<Mask>();
  auto* scroll = view->object().AddComponent<ScrollRect>();
  UiRect* content = rig.AddRect(&view->object(), "content", {0, 1}, {200, 500});
  content->object().AddComponent<VerticalLayoutGroup>();
  scroll->content = content;
  UiCounter* count = canvas->AddComponent<UiCounter>();
  Button* item = rig.AddButton(&content->object(), "item", {0, 0}, {200, 100}, {}, count);
  for (int i = 0; i < 4; ++i) rig.AddRect(&content->object(), "filler", {0, 0}, {200, 100});
  rig.Frame();
  // The view is the bottom-left 200x200 of a 1280x720 screen: y 520..720 on the screen.
  Vector2 start = UiRig::Center(*item);
  EXPECT_EQ(start.y, 570);

  // A press on the item that moves less than the threshold stays a press.
  rig.Pointer(Type::Down, 0, start);
  rig.Pointer(Type::Move, 0, start + Vector2{0, -5});
  EXPECT_TRUE(item->pressed());
  // Past it, the scroll view takes over: the item lets go without a click and the content follows.
  rig.Pointer(Type::Move, 0, start + Vector2{0, -20});
  EXPECT_FALSE(item->pressed());
  EXPECT_EQ(count->releases, 1);
  rig.Pointer(Type::Move, 0, start + Vector2{0, -120});
  EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f) << "dragged up by 100";
  rig.Pointer(Type::Move, 0, start + Vector2{0, -900});
  EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f) << "the bottom of the content stops at the view's";
  rig.Pointer(Type::Move, 0, start + Vector2{0, 900});
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f) << "and its top at the view's top";
  rig.Pointer(Type::Up, 0, start);
  EXPECT_EQ(count->clicks, 0);
  EXPECT_FALSE(scroll->dragging());
}

}  // namespace
}  // namespace bv

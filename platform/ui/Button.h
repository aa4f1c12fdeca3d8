#pragma once
// A pressable interface object. A pointer that goes down on it presses it (onPress), its release
// ends the press (onRelease) wherever the pointer is by then, and a release inside the rectangle
// is a click (onClick). One pointer holds it at a time: a second finger, and its release, change
// nothing. Hold buttons (on-screen controls) wire onPress/onRelease, menu buttons onClick.
// A slide button follows its finger instead: the finger leaving it releases it (no click), and a
// finger that slides onto a free slide button presses that one, so a thumb can rock between two
// direction buttons without lifting.
//
// While pressed, the button and everything under it draw scaled by pressedScale about the
// button's centre (its rectangle, and so what a pointer hits, keeps its size).
//
// The look follows the state: with ColorTint the target graphic is tinted normalColor,
// pressedColor or disabledColor; with SpriteSwap an Image target shows pressedSprite or
// disabledSprite instead of its own. Not interactable (itself or through a CanvasGroup): presses
// are ignored, a press in progress still ends normally.
//
// Keys and pads (UiFocus): `focusable` false keeps the focus off it (buttons of the play screen,
// whose keys play instead); `cancel` marks the button the back key clicks (close, resume).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Liveness.h"
#include "platform/input/PointerHandler.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace bv {

class Graphic;

enum class ButtonTransition {
  ColorTint = 0,
  SpriteSwap = 1,
  None = 2,
};

class Button : public Component, public PointerHandler {
  BV_COMPONENT(Button)
 public:
  static constexpr int kNoPointer = -999;

  bool interactable = true;
  bool focusable = true;
  bool cancel = false;
  ButtonTransition transition = ButtonTransition::ColorTint;
  Ref<Graphic> targetGraphic;  // default: the first graphic on this object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 1;
  bool slide = false;
  SpriteHandle pressedSprite;
  SpriteHandle disabledSprite;
  OperationList onClick;
  OperationList onPress;
  OperationList onRelease;

  bool pressed() const { return pointerId_ != kNoPointer; }
  int pressingPointer() const { return pointerId_; }
  // Its own flag and the CanvasGroups above it.
  bool IsInteractable() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  // Ends a press without a click (a scroll view took the pointer over).
  void CancelPress();

  void Awake() override;
  void LateUpdate() override;
  // Applies the look of the current state to the target graphic.
  void RefreshLook();

 private:
  Graphic* Target();
  void ApplyLook(Graphic& target, bool usable);
  int pointerId_ = kNoPointer;
};

template <>
struct FieldCodec<ButtonTransition> {
  static bool Read(ButtonTransition& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const ButtonTransition& v);
};

}  // namespace bv

/*
 * Turns pointer events into press, release and click operations and keeps the target graphic in
 * step with them. pointerId_ is the whole press state: OnPointerDown sets it, OnPointerUp and
 * CancelPress reset it, and the look is refreshed before the wired operations run. LateUpdate
 * applies the look again, so a changed field or CanvasGroup shows without a pointer event.
 */
#include "platform/ui/Button.h"

#include <array>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EnumCodec.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace bv {
namespace {
constexpr std::array<std::string_view, 3> kTransitions = {"ColorTint", "SpriteSwap", "None"};
}

BV_DEFINE_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("focusable", &Button::focusable);
  t.Field("cancel", &Button::cancel);
  t.Field("transition", &Button::transition);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalColor", &Button::normalColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("pressedScale", &Button::pressedScale);
  t.Field("slide", &Button::slide);
  t.Field("pressedSprite", &Button::pressedSprite);
  t.Field("disabledSprite", &Button::disabledSprite);
  t.Field("onClick", &Button::onClick);
  t.Field("onPress", &Button::onPress);
  t.Field("onRelease", &Button::onRelease);
}

bool FieldCodec<ButtonTransition>::Read(ButtonTransition& out, const nlohmann::json& j, BindContext& ctx) {
  return ui_detail::ReadEnum(out, j, ctx, kTransitions, "a button transition");
}
nlohmann::json FieldCodec<ButtonTransition>::Write(const ButtonTransition& v) {
  return ui_detail::WriteEnum(v, kTransitions);
}

void Button::Awake() {
  pointerId_ = kNoPointer;
  RefreshLook();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(object()); }

Graphic* Button::Target() {
  // Looked up whenever the reference is empty, and the result is kept in the field itself.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  return targetGraphic.get();
}

void Button::OnPointerDown(const PointerEvent& event) {
  if (pressed() || !isActiveAndEnabled() || !IsInteractable()) return;
  pointerId_ = event.pointerId;
  RefreshLook();
  CallAll(onPress);
}

void Button::OnPointerUp(const PointerEvent& event) {
  if (!pressed() || event.pointerId != pointerId_) return;
  pointerId_ = kNoPointer;
  RefreshLook();
  CallAll(onRelease);
  auto* rect = GetComponent<UiRect>();
  bool inside = !rect || rect->ContainsScreenPoint(event.position);
  // Checked after onRelease has run, so a release operation that disables the button also prevents
  // the click. Without a UiRect, a release anywhere counts as inside.
  if (inside && isActiveAndEnabled() && IsInteractable()) CallAll(onClick);
}

void Button::CancelPress() {
  if (!pressed()) return;
  pointerId_ = kNoPointer;
  RefreshLook();
  CallAll(onRelease);
}

void Button::LateUpdate() {
  Graphic* target = Target();
  if (!target) return;
  ApplyLook(*target, interactable && CanvasGroup::AllowsInteractionLate(object()));
}

void Button::RefreshLook() {
  Graphic* target = Target();
  if (!target) return;
  // Reached from Awake as well, when a group above may not have woken yet, so this takes the full
  // walk up the parents rather than the late check.
  ApplyLook(*target, IsInteractable());
}

void Button::ApplyLook(Graphic& target, bool usable) {
  if (transition == ButtonTransition::ColorTint) {
    // Disabled wins over pressed, so a button disabled while held shows its disabled look at once.
    target.setStateTint(!usable ? disabledColor : pressed() ? pressedColor : normalColor);
  } else {
    // Replaces a tint left behind when the transition changes away from ColorTint.
    target.setStateTint(Color::White());
  }
  if (auto* image = ComponentCast<Image>(&target)) {
    if (transition == ButtonTransition::SpriteSwap)
      image->setOverrideSprite(!usable ? disabledSprite : pressed() ? pressedSprite : nullptr);
    else if (image->overrideSprite())
      image->setOverrideSprite(nullptr);
  }
}

}  // namespace bv

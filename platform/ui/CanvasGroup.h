#pragma once
// Opacity and interactivity for a whole subtree: alphas multiply down nested groups, and a group
// that is not interactable (or blocks no raycasts) switches that off for everything below it.
#include "platform/anim/AnimatableOpacity.h"
#include "platform/core/Component.h"
#include "platform/tween/Fadeable.h"

namespace bv {

class CanvasGroup : public Component, public Fadeable, public AnimatableOpacity {
  BV_COMPONENT(CanvasGroup)
 public:
  float groupAlpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float alpha() const override { return groupAlpha; }
  void setAlpha(float a) override { groupAlpha = a; }
  void SetOpacity(float opacity) override { groupAlpha = opacity < 0 ? 0.f : (opacity > 1 ? 1.f : opacity); }

  ~CanvasGroup() override;
  void Awake() override;

  // Whether the object is interactable as far as the enabled groups at and above it say.
  static bool AllowsInteraction(const SceneObject& object);
  // The same answer, for the frame's late phase only (buttons refresh their look there every
  // frame): the object is active in the hierarchy and no batch is open, so every group at and
  // above it has woken. Only the woken groups that refuse interaction are looked at, instead of
  // every component up the chain. Earlier (an Awake during an activation, say) a group above may
  // not have woken yet: use AllowsInteraction.
  static bool AllowsInteractionLate(const SceneObject& object);
};

}  // namespace bv

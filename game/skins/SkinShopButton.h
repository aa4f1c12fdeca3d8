#pragma once
// One outfit button of the skin shop, copied from the panel's template by
// SkinShopPanel::GenerateButtons, which sets characterIndex, skinShopPanel and the icon. The
// template's Button calls OnButtonPressed (wired inside the shop's prefab, so every copy calls its
// own). A button whose index is not an outfit of the panel's catalogue hides itself when pressed
// and never previews anything.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class Button;
class Image;
class SkinShopPanel;

class SkinShopButton : public Component {
  BV_COMPONENT(SkinShopButton)

 public:
  Ref<Image> btnImage;
  Ref<Image> characterHead;
  Ref<Image> blackLayer;
  Ref<Button> button;  // the Button on this object, found when the copy is made
  int characterIndex = 0;
  Ref<SkinShopPanel> skinShopPanel;

  // Previews this outfit on the panel's display figure; stores nothing.
  void OnButtonPressed();
  // Shows or hides the lock overlay.
  void SetLocked(bool locked);
};

}  // namespace bv

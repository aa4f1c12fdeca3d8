#include "game/skins/SkinShopButton.h"

#include <string>

#include "game/skins/SkinShopPanel.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bv {

BV_DEFINE_COMPONENT(SkinShopButton)

void SkinShopButton::Describe(TypeBuilder<SkinShopButton>& t) {
  t.Field("btnImage", &SkinShopButton::btnImage)
      .Field("characterHead", &SkinShopButton::characterHead)
      .Field("blackLayer", &SkinShopButton::blackLayer)
      .Field("button", &SkinShopButton::button)
      .Field("characterIndex", &SkinShopButton::characterIndex)
      .Field("skinShopPanel", &SkinShopButton::skinShopPanel);
  t.Operation("OnButtonPressed", &SkinShopButton::OnButtonPressed);
}

void SkinShopButton::OnButtonPressed() {
  SkinShopPanel* panel = skinShopPanel.get();
  if (!panel) return;
  if (!panel->HasOutfit(characterIndex)) {
    log().Warning("shop button '" + object().name() + "' names outfit " + std::to_string(characterIndex) +
                  ", which the catalogue does not hold: the button is hidden");
    object().SetActive(false);
    return;
  }
  panel->selectedIndex = characterIndex;
  panel->UpdatePlayerSkin();
  panel->UpdatePriceButtons();
}

void SkinShopButton::SetLocked(bool locked) {
  if (blackLayer) blackLayer->object().SetActive(locked);
}

}  // namespace bv

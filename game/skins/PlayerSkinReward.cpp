#include "game/skins/PlayerSkinReward.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "game/player/PlayerMovement.h"
#include "game/skins/ChangeSelectionChr.h"
#include "game/ui/UIManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(PlayerSkinReward)

void PlayerSkinReward::Describe(TypeBuilder<PlayerSkinReward>& t) {
  t.Field("isFreeSkin", &PlayerSkinReward::isFreeSkin)
      .Field("characterIndex", &PlayerSkinReward::characterIndex)
      .Field("changeSelection", &PlayerSkinReward::changeSelection)
      .Field("adIcon", &PlayerSkinReward::adIcon);
}

void PlayerSkinReward::Start() {
  if (GameManager::instance) GameManager::instance->playerSkinReward = this;
  ChangeSelectionChr* applier = changeSelection.get();
  const PlayerSkins* skins = applier ? applier->_playerSkins.get() : nullptr;
  if (!skins || !skins->Contains(characterIndex)) {
    log().Warning("outfit pickup '" + object().name() + "' offers outfit " + std::to_string(characterIndex) +
                  ", which its mannequin's catalogue does not hold: the pickup is removed");
    object().SetActive(false);
    return;
  }
  if (Preferences::GetCharacterUnlockStatus(world(), characterIndex) != 0) {
    object().SetActive(false);
    return;
  }
  applier->PlayerSel = characterIndex;
  applier->setEnabled(true);
  if (isFreeSkin && adIcon) adIcon->SetActive(false);
}

void PlayerSkinReward::OnTriggerEnter(Collider& other) {
  if (!other.object().GetComponent<PlayerMovement>()) return;
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  if (isFreeSkin) {
    ui->GetSkinPanel(false, characterIndex, this);
    ui->GetSkinReward();
    object().SetActive(false);
    return;
  }
  ui->GetSkinPanel(true, characterIndex, this);
  if (GameManager::instance) GameManager::instance->StopInputForInstant();
}

}  // namespace bv

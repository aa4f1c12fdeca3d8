#include "game/skins/ChangeCharacter.h"

#include "game/skins/ChangeSelectionChr.h"
#include "platform/core/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"

namespace bv {

BV_DEFINE_COMPONENT(ChangeCharacter)

void ChangeCharacter::Describe(TypeBuilder<ChangeCharacter>& t) {
  t.Field("playerBody", &ChangeCharacter::playerBody)
      .Field("_playerSkins", &ChangeCharacter::_playerSkins)
      .Field("PlayerSel", &ChangeCharacter::PlayerSel);
}

void ChangeCharacter::OnEnable() {
  if (!_isplayerIngame) {
    const KeyValueStore* store = world().Service<KeyValueStore>();
    PlayerSel = store ? store->GetInt(SelectedSkinKey, 0) : 0;
  }
  ChangeSelectionChr::Dress(*this, playerBody, _playerSkins.get(), PlayerSel,
                            _isplayerIngame ? "PlayerSel" : "stored SelectedSkin");
}

}  // namespace bv

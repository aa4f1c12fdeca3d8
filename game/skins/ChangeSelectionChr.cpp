#include "game/skins/ChangeSelectionChr.h"

#include <algorithm>
#include <string>

#include "game/flow/Preferences.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

BV_DEFINE_COMPONENT(ChangeSelectionChr)

void ChangeSelectionChr::Describe(TypeBuilder<ChangeSelectionChr>& t) {
  t.Field("playerBody", &ChangeSelectionChr::playerBody)
      .Field("_playerSkins", &ChangeSelectionChr::_playerSkins)
      .Field("PlayerSel", &ChangeSelectionChr::PlayerSel)
      .Field("isGameplay", &ChangeSelectionChr::isGameplay);
  t.Operation("ChangeCharacterToSelected", &ChangeSelectionChr::ChangeCharacterToSelected);
}

void ChangeSelectionChr::OnEnable() {
  const PlayerSkins* skins = _playerSkins.get();
  if (isGameplay) {
    const int selected = Preferences::CharacterSelected(world());
    if (skins && !skins->Contains(selected)) {
      PlayerSel = 0;
      Dress(*this, playerBody, skins, selected, "stored CharacterSelected");
      return;
    }
    PlayerSel = Preferences::GetCharacterUnlockStatus(world(), selected) != 0 ? selected : 0;
  }
  Dress(*this, playerBody, skins, PlayerSel, "PlayerSel");
}

void ChangeSelectionChr::ChangeCharacterToSelected() {
  Dress(*this, playerBody, _playerSkins.get(), Preferences::CharacterSelected(world()), "stored CharacterSelected");
}

void ChangeSelectionChr::Dress(const Component& owner, const std::vector<Ref<SpriteRenderer>>& body,
                               const PlayerSkins* skins, int index, std::string_view source) {
  if (!skins || skins->playerOutfits.empty()) return;
  if (!skins->Contains(index)) {
    const std::string catalogue = skins->path().empty() ? "the outfit catalogue" : skins->path();
    owner.log().Warning(std::string(source) + " " + std::to_string(index) + " is not an outfit of " + catalogue + " (" +
                        std::to_string(skins->playerOutfits.size()) + " outfits): '" + owner.object().name() +
                        "' wears outfit 0");
    index = 0;
  }
  const std::vector<SpriteHandle>& parts = skins->playerOutfits[static_cast<size_t>(index)]._playerBodyparts;
  const size_t count = std::min(body.size(), parts.size());
  for (size_t i = 0; i < count; ++i)
    if (SpriteRenderer* renderer = body[i].get(); renderer && parts[i]) renderer->sprite = parts[i];
}

}  // namespace bv

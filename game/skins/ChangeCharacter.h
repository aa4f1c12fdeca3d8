#pragma once
// A second outfit applier of ChangeSelectionChr's shape for figures outside play: when enabled
// it dresses in the stored "SelectedSkin" (0 when absent; nothing in the game writes it, so such
// a figure shows outfit 0), unless _isplayerIngame is set, when it keeps its PlayerSel. Indices
// outside the catalogue dress in outfit 0 with one warning, as ChangeSelectionChr does.
#include <string_view>
#include <vector>

#include "game/skins/PlayerSkins.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class SpriteRenderer;

class ChangeCharacter : public Component {
  BV_COMPONENT(ChangeCharacter)

 public:
  static constexpr std::string_view SelectedSkinKey = "SelectedSkin";

  std::vector<Ref<SpriteRenderer>> playerBody;
  PlayerSkinsHandle _playerSkins;
  int PlayerSel = 0;
  // Process-wide and never set by the game; not content settings.
  inline static bool _isplayerIngame = false;
  inline static int PlayerSels = 0;

  void OnEnable() override;
};

}  // namespace bv

#pragma once
// Dresses a figure in an outfit of the catalogue: renderer i of playerBody takes body-part
// sprite i of the outfit. It dresses only when it is enabled (and on ChangeCharacterToSelected):
// to show another outfit, set PlayerSel and then disable and enable the component or its figure.
//
// On the playable figure (isGameplay) enabling reads the stored selection and falls back to
// outfit 0 while that outfit is not owned; the stored value is never changed here. Other figures
// (the shop's display, a pickup's mannequin) show the PlayerSel their owner gave them.
//
// Stored values are outside input: an index outside the catalogue dresses the figure in outfit 0
// and logs one warning; the stored value stays as it is. An outfit with fewer sprites than the
// figure has renderers leaves the surplus renderers as they are.
#include <string_view>
#include <vector>

#include "game/skins/PlayerSkins.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class SpriteRenderer;

class ChangeSelectionChr : public Component {
  BV_COMPONENT(ChangeSelectionChr)

 public:
  std::vector<Ref<SpriteRenderer>> playerBody;
  PlayerSkinsHandle _playerSkins;
  int PlayerSel = 0;
  bool isGameplay = false;

  void OnEnable() override;
  // Puts the stored selection on at once, owned or not, and leaves PlayerSel alone: callers
  // store an owned outfit as selected just before.
  void ChangeCharacterToSelected();

  // Renderer i of body takes sprite i of outfit `index`; an index outside the catalogue dresses
  // in outfit 0 with a warning that names `source` ("PlayerSel", "stored CharacterSelected").
  // Nothing happens without a catalogue.
  static void Dress(const Component& owner, const std::vector<Ref<SpriteRenderer>>& body, const PlayerSkins* skins,
                    int index, std::string_view source);
};

}  // namespace bv

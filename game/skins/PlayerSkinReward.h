#pragma once
// An outfit pickup in a level: a mannequin wearing outfit characterIndex. Touched by the player,
// a free pickup (isFreeSkin) dresses the character in it at once; an ad pickup opens the Game
// scene's outfit offer (UIManager::GetSkinPanel) and stops the character, and stays until the
// offer is taken. A pickup whose outfit is owned already removes itself before its first frame.
//
// changeSelection is the mannequin's applier, disabled in the content: enabling it here is what
// dresses the mannequin. An index that is not an outfit of that applier's catalogue removes the
// pickup with a warning, so nothing ever stores it.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ChangeSelectionChr;

class PlayerSkinReward : public Component {
  BV_COMPONENT(PlayerSkinReward)

 public:
  bool isFreeSkin = true;
  int characterIndex = 1;
  Ref<ChangeSelectionChr> changeSelection;
  Ref<SceneObject> adIcon;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace bv

#pragma once
// Level selection in the Home scene: one button per level (Static::LevelCount of them, numbered
// from 1) under `buttonHolder`, whose layout arranges them, each showing `lockedSprite` or
// `unlockedSprite` from the stored "Level". Every enabling rebuilds the buttons' state. The
// copies of `levelBtnPrefab` are made on the first opening and kept for the panel's life, so
// opening it again allocates nothing; a changed LevelCount makes or removes the difference.
#include <vector>

#include "platform/content/PrefabRef.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Sprite.h"

namespace bv {

class LevelSelectionButton;

class LevelSelectionPanel : public Component {
  BV_COMPONENT(LevelSelectionPanel)

 public:
  PrefabRef levelBtnPrefab;
  Ref<SceneObject> buttonHolder;
  SpriteHandle lockedSprite;
  SpriteHandle unlockedSprite;
  std::vector<Ref<LevelSelectionButton>> buttons;

  void OnEnable() override;
  void BackPressed();
  void RightPressed() {}
  void LeftPressed() {}

 private:
  void Rebuild();
};

}  // namespace bv

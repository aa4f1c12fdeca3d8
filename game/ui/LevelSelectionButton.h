#pragma once
// One button of level selection: the level index it starts (from 0) and its label. The template's
// Button calls StartLevel of its own LevelSelectionButton; a locked level ignores the press.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Text;

class LevelSelectionButton : public Component {
  BV_COMPONENT(LevelSelectionButton)

 public:
  int levelNumber = 0;
  Ref<Text> text;

  void StartLevel();
};

}  // namespace bv

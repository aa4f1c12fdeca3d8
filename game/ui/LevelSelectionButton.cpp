/*
 * Starts the level a pressed button stands for, if the stored progress has reached it, by
 * recording the choice before loading the game scene.
 */
#include "game/ui/LevelSelectionButton.h"

#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace bv {

BV_DEFINE_COMPONENT(LevelSelectionButton)

void LevelSelectionButton::Describe(TypeBuilder<LevelSelectionButton>& t) {
  t.Field("levelNumber", &LevelSelectionButton::levelNumber);
  t.Field("text", &LevelSelectionButton::text);
  t.Operation("StartLevel", &LevelSelectionButton::StartLevel);
}

void LevelSelectionButton::StartLevel() {
  // Both values count from 0: a stored level of 2 admits indices 0 to 2 and turns 3 away.
  if (Preferences::Level(world()) < levelNumber) return;
  Preferences::SetCurrentLevel(world(), levelNumber);
  // The level loader would otherwise draw a level once all are finished.
  Static::isLevelSelected = true;
  world().time().setTimeScale(1);
  world().LoadScene("Game");
}

}  // namespace bv

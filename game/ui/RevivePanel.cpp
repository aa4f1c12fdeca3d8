/*
 * Ends the revive offer. TimeUp fails the level and puts the panel away, while StopAnimator on its
 * own only freezes the animation. Either way the animator stays disabled until ReviveReset, which
 * UIManager::RevivePanelState(false) calls.
 */
#include "game/ui/RevivePanel.h"

#include "game/flow/GameManager.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(RevivePanel)

void RevivePanel::Describe(TypeBuilder<RevivePanel>& t) {
  t.Field("losePanel", &RevivePanel::losePanel);
  t.Field("revivePanel", &RevivePanel::revivePanel);
  t.Operation("TimeUp", &RevivePanel::TimeUp);
  t.Operation("StopAnimator", &RevivePanel::StopAnimator);
  t.Operation("ReviveReset", &RevivePanel::ReviveReset);
}

void RevivePanel::TimeUp() {
  if (GameManager::instance) GameManager::instance->LevelFailed();
  StopAnimator();
  if (UIManager::instance) UIManager::instance->HideBigBanner();
  if (revivePanel) revivePanel->SetActive(false);
}

void RevivePanel::StopAnimator() {
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(false);
}

void RevivePanel::ReviveReset() {
  if (auto* animator = GetComponent<Animator>()) {
    // Rewound before it is enabled, so the countdown starts again from 0 and not from where it was
    // stopped.
    animator->setPlaybackTime(0);
    animator->setEnabled(true);
  }
}

}  // namespace bv

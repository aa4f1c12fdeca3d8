#pragma once
// Grows a panel in each time it is shown: drawn from `from` times its size to its full size in
// `time` seconds (real time, so a panel that stops the game still opens), about its centre, with
// its whole subtree. Only the drawing scales: the layout and what a pointer hits stay at full
// size, so a press during the growth lands where the panel settles.
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bv {

class PanelScaleIn : public Component {
  BV_COMPONENT(PanelScaleIn)
 public:
  float from = 0.82f;
  float time = 0.2f;
  Ease easeType = Ease::OutBack;

  // The scale the panel draws at now (1 once grown).
  float drawScale() const { return drawScale_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween tween_;
  float drawScale_ = 1;
};

}  // namespace bv

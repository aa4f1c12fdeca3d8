#pragma once
// The revive offer's countdown. The countdown is an animation on this object whose last frame
// calls TimeUp; taking the revive freezes it, and closing the panel rewinds it for next time.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class RevivePanel : public Component {
  BV_COMPONENT(RevivePanel)

 public:
  Ref<SceneObject> losePanel;
  Ref<SceneObject> revivePanel;

  void TimeUp();
  void StopAnimator();
  void ReviveReset();
};

}  // namespace bv

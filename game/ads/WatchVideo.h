#pragma once
// A rewarded-video starter of the direct network alone (no mediation). Its reward goes to the
// recipient a RewardedVideoAdCaller registered last.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class WatchVideo : public Component {
  BV_COMPONENT(WatchVideo)

 public:
  inline static Ref<SceneObject> callBackObject;
  inline static Ref<WatchVideo> instance;
  inline static bool ischeckWatchvedio = false;

  void Start() override;
  void CallRewardedAd();
};

}  // namespace bv

#pragma once
// On a rewarded-video button: its click (WatchRewardedVideo) asks the mediation orchestrator for a
// video and runs the button's rewardEvent when the video pays out. The direct network's videos
// (the fallback) pay out through the "VideoWatches" operation, called on the object this
// component registered as the network's reward recipient.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Liveness.h"

namespace bv {

class Button;

class RewardedVideoAdCaller : public Component {
  BV_COMPONENT(RewardedVideoAdCaller)

 public:
  inline static bool isRewardAd = false;

  Ref<Button> referenceToTheButton;
  std::int32_t getNum = 0;
  OperationList rewardEvent;

  void WatchRewardedVideo();
  void VideoWatches();
};

}  // namespace bv

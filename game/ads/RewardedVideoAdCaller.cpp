/*
 * Starts a rewarded video for a button and pays it out in one of two ways: the callback given to
 * ShowRewardedAd runs rewardEvent on a true answer, and VideoWatches runs the same list when
 * called as an operation. The answer also sets Static::adType, to Max when rewarded and to Admob
 * when not.
 */
#include "game/ads/RewardedVideoAdCaller.h"

#include "game/ads/AdmobIntilization.h"
#include "game/ads/AdsManager.h"
#include "game/flow/Static.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace bv {

BV_DEFINE_COMPONENT(RewardedVideoAdCaller)

void RewardedVideoAdCaller::Describe(TypeBuilder<RewardedVideoAdCaller>& t) {
  t.Field("referenceToTheButton", &RewardedVideoAdCaller::referenceToTheButton);
  t.Field("getNum", &RewardedVideoAdCaller::getNum);
  t.Field("rewardEvent", &RewardedVideoAdCaller::rewardEvent);
  t.Operation("WatchRewardedVideo", &RewardedVideoAdCaller::WatchRewardedVideo);
  t.Operation("VideoWatches", &RewardedVideoAdCaller::VideoWatches);
}

void RewardedVideoAdCaller::WatchRewardedVideo() {
  // Registered before the request, because ShowRewardedAd may start the direct network's video
  // within the call, and that reward goes to this object.
  if (AdmobIntilization* network = AdmobIntilization::_instance.get()) network->callBackObject = &object();
  AdsManager* manager = AdsManager::instance.get();
  if (!manager) return;
  // The answer may come after this button's scene is gone: the log is the world's, the button is
  // checked for liveness before its rewards run.
  Ref<RewardedVideoAdCaller> self = this;
  Log* gameLog = &log();
  manager->ShowRewardedAd([self, gameLog](bool rewarded) {
    if (rewarded) {
      if (RewardedVideoAdCaller* caller = self.get()) CallAll(caller->rewardEvent);
      Static::adType = Static::RewardAd::Max;
      gameLog->Info("video ad successfully seen");
    } else {
      Static::adType = Static::RewardAd::Admob;
      gameLog->Info("video ad successfully not seen");
    }
  });
}

void RewardedVideoAdCaller::VideoWatches() { CallAll(rewardEvent); }

}  // namespace bv

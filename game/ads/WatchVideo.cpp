/*
 * Shows a rewarded video of the direct network, provided the device is connected and
 * AdmobIntilization has one ready; otherwise the call does nothing.
 */
#include "game/ads/WatchVideo.h"

#include "game/ads/AdmobIntilization.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/device/Reachability.h"

namespace bv {

BV_DEFINE_COMPONENT(WatchVideo)

void WatchVideo::Describe(TypeBuilder<WatchVideo>& t) { t.Operation("CallRewardedAd", &WatchVideo::CallRewardedAd); }

void WatchVideo::Start() { instance = this; }

void WatchVideo::CallRewardedAd() {
  const Reachability* reachability = world().Service<Reachability>();
  AdmobIntilization* network = AdmobIntilization::_instance.get();
  if (!reachability || !reachability->connected() || !network) return;
  if (!network->HasRewardedAvaiable()) return;
  // Raised before the show, so code that runs during it already sees true.
  ischeckWatchvedio = true;
  network->ShowRewardAd();
}

}  // namespace bv

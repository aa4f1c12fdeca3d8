#pragma once
// The large banner the interface shows with some panels (revive, pause, outfit offer, settings):
// it is the mediation SDK's MREC. At start this loads a direct-network medium rectangle of its
// own that is hidden at once and never shown. Devices with "AdsStop" get none of it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace bv {

class BigBanner : public Component {
  BV_COMPONENT(BigBanner)

 public:
  std::string adsPosition = "bottom-left";
  inline static Ref<BigBanner> instance;
  inline static AdHandle bannerView = kNoAd;
  // Empty in content: the direct network's medium-rectangle unit of the SDK settings.
  std::string bannerID;

  void Awake() override;
  void Start() override;
  void RequestBanner();
  void bannerBigBannerShow();
  void bannerBigBannerHide();

  void HandleLoadFailed(AdHandle ad, const AdError& error);

 private:
  bool AdsStopped() const;
};

}  // namespace bv

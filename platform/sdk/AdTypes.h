#pragma once
// What the ad SDK interfaces share: formats, anchors, errors and impressions.
#include <string>

namespace bv {

enum class AdFormat { Banner, Interstitial, Rewarded, Mrec, AppOpen };
const char* AdFormatName(AdFormat format);  // "BANNER", "INTER", "REWARDED", "MREC", "APPOPEN"

// The nine anchors of the mediation SDK's MREC.
enum class ScreenPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// The seven anchors of the direct network's banners.
enum class BannerAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdError {
  int code = 0;
  std::string message;
  // The code's name ("NO_FILL", "NETWORK_ERROR", "AD_NOT_READY", "INTERNAL_ERROR").
  const char* codeName() const;
  static constexpr int kNoFill = 204;
  static constexpr int kNotReady = -24;
  static constexpr int kNetworkError = -1009;
  static constexpr int kInternalError = -1;
};

// A shown ad's paid impression, as the SDKs report revenue.
struct AdImpression {
  std::string networkName;
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  double revenue = 0;  // US dollars
};

// The full-screen ad on screen, for the test card that stands in for it.
struct ShownAd {
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  double startedAt = 0;  // on the SDK clock
  double endsAt = 0;     // when it closes by itself; a rewarded video pays out then
};

}  // namespace bv

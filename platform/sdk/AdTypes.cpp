/*
 * Maps ad formats and error codes to fixed names; the strings are literals, so callers never free
 * them.
 */
#include "platform/sdk/AdTypes.h"

namespace bv {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Mrec:
      return "MREC";
    case AdFormat::AppOpen:
      return "APPOPEN";
  }
  return "UNKNOWN";
}

const char* AdError::codeName() const {
  switch (code) {
    case kNoFill:
      return "NO_FILL";
    case kNotReady:
      return "AD_NOT_READY";
    case kNetworkError:
      return "NETWORK_ERROR";
    // Takes kInternalError and every unlisted code, including the 0 of a default AdError.
    default:
      return "INTERNAL_ERROR";
  }
}

}  // namespace bv

/*
 * Turns a refused address or a failed SDL call into a message for the caller.
 */
#include "platform/device/backend/SdlUrlOpener.h"

#include <SDL.h>

namespace bv {

bool SdlUrlOpener::Open(const std::string& url, std::string& error) {
  if (!IsWebAddress(url)) {
    error = "'" + url + "' is not an http or https address";
    return false;
  }
  // Zero means the request was handed on, not that a page loaded.
  if (SDL_OpenURL(url.c_str()) != 0) {
    error = std::string("the system cannot open ") + url + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace bv

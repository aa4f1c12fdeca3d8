/*
 * Holds no state: an event maps straight to Pause or Resume, and AppLifecycle's comparison with
 * its current state absorbs overlapping events.
 */
#include "platform/device/backend/SdlLifecycleEvents.h"

#include <SDL.h>

#include "platform/device/AppLifecycle.h"

namespace bv {

void FeedSdlLifecycleEvent(AppLifecycle& lifecycle, const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      lifecycle.Pause();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      lifecycle.Resume();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          lifecycle.Pause();
          return;
        // Any of these resumes, whichever event paused: a window hidden and then shown resumes on
        // SHOWN, even before focus returns.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          lifecycle.Resume();
          return;
        default:
          return;
      }
    default:
      return;
  }
}

}  // namespace bv

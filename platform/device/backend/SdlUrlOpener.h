#pragma once
// The system's URL opener through SDL_OpenURL (the desktop's handler, xdg-open on Linux, started
// directly, never through a shell). Refuses anything but a web address before asking SDL.
#include "platform/device/UrlOpener.h"

namespace bv {

class SdlUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url, std::string& error) override;
};

}  // namespace bv

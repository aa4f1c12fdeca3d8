#include "platform/device/backend/SdlSystemMemory.h"

#include <SDL.h>

namespace bv {

// SDL_GetSystemRAM needs no SDL_Init and caches its answer.
int SdlSystemMemory::totalMegabytes() const { return SDL_GetSystemRAM(); }

}  // namespace bv

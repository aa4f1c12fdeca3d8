/*
 * Builds an SDL surface in memory, puts a software renderer on it and passes both to the base
 * class through Attach.
 */
#include "platform/render/backend/OffscreenBackend.h"

#include <SDL.h>

namespace bv {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(int width, int height, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("an offscreen surface of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels is not possible");
  std::unique_ptr<OffscreenBackend> backend(new OffscreenBackend());
  backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!backend->surface_) return fail(std::string("cannot make the offscreen surface: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(backend->surface_);
  // Returning here destroys backend, whose destructor frees the surface already made.
  if (!renderer) return fail(std::string("cannot make the software renderer: ") + SDL_GetError());
  backend->width_ = width;
  backend->height_ = height;
  backend->Attach(renderer, SDL_PIXELFORMAT_ARGB8888, backend->surface_);
  return backend;
}

OffscreenBackend::~OffscreenBackend() {
  // Textures belong to the renderer and the renderer draws into the surface, so each is released
  // before what it depends on.
  ReleaseTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  if (surface_) SDL_FreeSurface(surface_);
}

// Flushes the queued drawing into the surface.
void OffscreenBackend::Present() {
  // A frame that drew nothing still has its clear held back; without this the surface would keep
  // the previous picture.
  FlushClear();
  SDL_RenderPresent(renderer());
  EndFrame();
}

}  // namespace bv

#pragma once
// Draws into a surface in memory with SDL's software renderer: no display, no video
// initialisation. Headless runs, screenshots, tests and benchmarks use it. Between frames the
// surface holds the last frame, so ReadPixels and SaveScreenshot read exactly what was drawn.
#include <memory>
#include <string>

#include "platform/render/backend/SdlRenderBackend.h"

struct SDL_Surface;

namespace bv {

class OffscreenBackend final : public SdlRenderBackend {
 public:
  // nullptr with *error for a size that is not positive or when SDL cannot make the surface.
  static std::unique_ptr<OffscreenBackend> Create(int width, int height, std::string* error = nullptr);
  ~OffscreenBackend() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void Present() override;

 private:
  OffscreenBackend() = default;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace bv

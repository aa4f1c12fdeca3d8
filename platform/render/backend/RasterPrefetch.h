#pragma once
// A back end that draws nothing: each sprite drawn through it starts rendering the raster a
// SdlRenderBackend of the same size and texture limit would draw it from
// (SpriteImage::Prefetch), so that a frame drawn through it first, then for real, renders its
// images side by side instead of one after the other. Textures are refused (0); nothing it is
// given is kept.
#include <string>

#include "platform/render/RenderBackend.h"

namespace bv {

class RasterPrefetch final : public RenderBackend {
 public:
  RasterPrefetch(int width, int height, int maxTextureSide)
      : width_(width), height_(height), maxSide_(maxTextureSide) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void Clear(Color) override {}
  void FillRect(const ScreenRect&, Color) override {}
  void DrawLine(Vector2, Vector2, Color) override {}
  void SetClip(const ScreenRect*) override {}
  TextureId CreateTexture(int, int, const uint8_t*) override { return 0; }
  bool UpdateTexture(TextureId, const uint8_t*) override { return false; }
  void DestroyTexture(TextureId) override {}
  void DrawTexture(TextureId, const ScreenRect&, const DrawOptions&) override {}
  bool DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawOptions& options) override;
  bool DrawSpriteQuad(const Sprite& sprite, const std::array<Vector2, 4>& corners, Color color) override;
  bool DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dest, const SliceBorder& border, float borderScale,
                        Color color) override;
  void Present() override {}
  bool ReadPixels(PixelBuffer&) override { return false; }
  bool SaveScreenshot(const std::string&) override { return false; }
  const std::string& lastError() const override { return error_; }

  // Prefetches started so far.
  int requested() const { return requested_; }

 private:
  void Fetch(const Sprite& sprite, float width, float height);

  int width_, height_, maxSide_;
  int requested_ = 0;
  std::string error_;
};

}  // namespace bv

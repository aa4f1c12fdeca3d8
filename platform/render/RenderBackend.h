#pragma once
// What the renderer and the interface toolkit draw with. Screen coordinates are output pixels
// with the origin at the top-left and y pointing down. Two implementations: WindowBackend (a
// desktop window) and OffscreenBackend (a surface in memory, no display needed).
//
// A frame is Clear, any number of draws, Present. Calls outside a frame are allowed; they draw
// into the frame being built.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Vector.h"
#include "platform/render/Color.h"
#include "platform/render/PixelBuffer.h"

namespace bv {

class Sprite;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct DrawOptions {
  Color color = Color::White();  // multiplies the image; alpha is the opacity
  float rotation = 0;            // degrees, clockwise on the screen
  Vector2 pivot{0.5f, 0.5f};     // rotation centre, as a fraction of the rectangle from its top-left
  bool flipX = false, flipY = false;
};

// How far in from each edge of a sprite's image the corners of a nine-slice draw reach, in the
// image's own pixels.
struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// A texture made by CreateTexture; 0 is none. Valid on the back end that made it.
using TextureId = uint32_t;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Size of the drawing surface in pixels (a high-density window has more pixels than points).
  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void Clear(Color color) = 0;
  virtual void FillRect(const ScreenRect& rect, Color color) = 0;
  virtual void DrawLine(Vector2 from, Vector2 to, Color color) = 0;
  // Limits drawing to the rectangle until reset with nullptr.
  virtual void SetClip(const ScreenRect* clip) = 0;

  // Textures from RGBA bytes (rows top to bottom), e.g. rendered text. 0 when it fails.
  virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual bool UpdateTexture(TextureId texture, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual void DrawTexture(TextureId texture, const ScreenRect& dest, const DrawOptions& options) = 0;

  // Sprites pick a raster of about the size they are drawn at; each back end keeps the textures
  // it made. A sprite that cannot be drawn (its file failed, or it does not render at this size)
  // is drawn as a magenta placeholder and the call returns false; the caller says so in the log.
  virtual bool DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawOptions& options) = 0;
  // The image mapped onto a parallelogram given by its top-left, top-right, bottom-right and
  // bottom-left corners in screen pixels: world placement with rotation, scale and mirroring.
  virtual bool DrawSpriteQuad(const Sprite& sprite, const std::array<Vector2, 4>& corners, Color color) = 0;
  // The sprite cut in a 3x3 grid by border: the corners drawn at borderScale output pixels per
  // image pixel, the edges stretched along their length and the centre both ways, so a rounded
  // plate keeps its corners at any size. Corners that do not fit shrink together. Upright only;
  // a back end without it draws the sprite stretched.
  virtual bool DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dest, const SliceBorder& /*border*/,
                                float /*borderScale*/, Color color) {
    DrawOptions options;
    options.color = color;
    return DrawSprite(sprite, dest, options);
  }

  virtual void Present() = 0;

  // The current contents of the drawing surface (between frames: the last frame; a window only
  // guarantees that before Present). False with lastError() when it fails.
  virtual bool ReadPixels(PixelBuffer& out) = 0;
  // A PNG of the last frame. False with lastError() when it cannot be written.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  virtual const std::string& lastError() const = 0;
};

}  // namespace bv

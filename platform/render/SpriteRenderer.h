#pragma once
// Draws a sprite at its object's world position, rotation and scale. The sprite's pivot sits on
// the object's position; a negative x scale, a half turn about y and flipX all mirror it. `size`,
// when both sides are positive, stretches the sprite to that many world units (ground strips)
// before the object's scale applies. Draw order: sortingLayer, then sortingOrder, then the order
// the renderers were made.
#include <array>
#include <cstdint>

#include "platform/anim/AnimatableOpacity.h"
#include "platform/anim/AnimatableSprite.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Fadeable.h"

namespace bv {

// Fades (tweens), sprite swaps and opacity curves (animation clips) act on `color`'s alpha and
// on `sprite`.
class SpriteRenderer : public Component, public Fadeable, public AnimatableSprite, public AnimatableOpacity {
  BV_COMPONENT(SpriteRenderer)
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  SpriteHandle sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SortingLayer sortingLayer;  // "Default"
  int sortingOrder = 0;
  Vector2 size{0, 0};
  // With `size` set: repeat the sprite at its own size across the area instead of stretching it
  // (ground strips, walls). A size that is not a whole number of tiles squeezes them evenly.
  bool tiled = false;

  // Size in world units before the object's scale: `size` when set, else the sprite's own.
  Vector2 drawSize() const;
  // Corners in the world (image top-left, top-right, bottom-right, bottom-left).
  std::array<Vector2, 4> WorldCorners() const;
  // The box around the drawn sprite in the world; empty at the object's position without a sprite.
  WorldRect bounds() const;
  // Tiles across and up when tiled (1 x 1 otherwise).
  std::array<int, 2> tileCounts() const;
  uint64_t creationOrder() const { return creationOrder_; }
  // Set by a UiFigure that draws this renderer inside the interface; the world's pass skips it.
  bool drawnByInterface = false;

  // Enabled renderers of every world (the Renderer keeps those of its own world).
  static const std::vector<SpriteRenderer*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;

  float alpha() const override { return color.a; }
  void setAlpha(float a) override { color.a = a; }
  void SetOpacity(float opacity) override { color.a = opacity; }
  // Keeps the current sprite's pixels-per-unit and pivot; a path that does not load shows the
  // placeholder, as a bad sprite in content would. A world without a SpriteLibrary keeps the
  // sprite as it is.
  void SetSpriteByPath(const std::string& path) override;

 private:
  uint64_t creationOrder_;
  // The last sprites SetSpriteByPath loaded, each named by its own path, and the library and
  // content root they came from: an animation cycling through its frames finds them here instead
  // of in the library, which would hand back the very same sprites.
  std::array<SpriteHandle, 4> swaps_;
  uint8_t nextSwap_ = 0;
  const void* swapsLibrary_ = nullptr;
  const std::string* swapsRoot_ = nullptr;
};

}  // namespace bv

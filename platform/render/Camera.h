#pragma once
// An orthographic camera looking down -z at the world's xy plane from its object's position
// (rotation is ignored: the game's cameras never roll). orthographicSize is half the visible
// height in world units; the width follows from the screen's aspect ratio.
//
// Screen points are output pixels, origin at the top-left, y down; their z is the distance in
// front of the camera (world z minus the camera's z), as in the world's own depth convention.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/render/Color.h"

namespace bv {

// An axis-aligned rectangle in world units.
struct WorldRect {
  Vector2 min, max;
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  bool Overlaps(const WorldRect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

class Camera : public Component {
  BV_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.55f, 0.80f, 0.95f, 1};

  // The active camera of the object tagged "MainCamera", else the first active camera enabled;
  // nullptr when there is none.
  static Camera* main(World& world);

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Screen pixels that one world unit spans.
  float pixelsPerUnit() const;
  WorldRect ViewRect() const;

  // The screen it draws to; the renderer sets it every frame from its back end (1280x720 until
  // then). Tests set it to check the mapping at other sizes.
  void SetScreenSize(int width, int height);
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  int pixelWidth_ = 1280, pixelHeight_ = 720;
};

}  // namespace bv

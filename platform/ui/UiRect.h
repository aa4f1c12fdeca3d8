#pragma once
// The rectangle of an interface object, placed inside its parent's rectangle as a standard
// canvas does: anchors are fractions of the parent (0,0 bottom-left .. 1,1 top-right), the pivot a
// fraction of this rectangle, and the anchored position the pivot's offset from the anchors'
// reference point, in canvas units with y pointing up. sizeDelta is the size beyond the anchors'
// span: with both anchors equal it is the size, with stretched anchors a margin (negative shrinks).
// The object's local position (x, y) is added to the anchored position, in canvas units, so
// position tweens move interface objects; its local scale (x, y) multiplies the rectangle's size
// about the pivot, so scale curves and tweens resize it (children are laid out in the scaled
// rectangle; text keeps its font size).
//
// UiSystem computes rect() (canvas units, y up) and screenRect() (output pixels, origin top-left,
// y down, what drawing and pointers use) every frame from the canvas down, so they follow screen
// resizes; a layout group of the parent may place the rectangle instead of the anchors.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderBackend.h"

namespace bv {

// A rectangle in canvas units: x, y its bottom-left corner, y up.
struct CanvasRect {
  float x = 0, y = 0, width = 0, height = 0;
  float right() const { return x + width; }
  float top() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const CanvasRect&) const = default;
};

class UiRect : public Component {
  BV_COMPONENT(UiRect)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition{0, 0};
  // Left out by the parent's layout group (placed by its anchors instead).
  bool ignoreLayout = false;

  // Results of the last layout.
  const CanvasRect& rect() const { return rect_; }
  ScreenRect screenRect() const;
  float canvasScale() const { return scale_; }
  bool ContainsScreenPoint(Vector2 p) const;

  // The rectangle the anchors give inside parent.
  CanvasRect Place(const CanvasRect& parent) const;
  // Converts between canvas units and output pixels for a canvas of this scale on a screen of this height.
  static ScreenRect ToScreen(const CanvasRect& r, float scale, float screenHeight);

  // Layout internals (UiSystem, layout groups, scroll rects).
  void SetLayoutResult(const CanvasRect& r, float scale, float screenHeight) {
    rect_ = r;
    scale_ = scale;
    screenHeight_ = screenHeight;
  }
  // A layout group placed this rectangle for the pass in progress; cleared when it is used.
  void SetDriven(const CanvasRect& r) {
    driven_ = r;
    hasDriven_ = true;
  }
  bool TakeDriven(CanvasRect& out) {
    if (!hasDriven_) return false;
    hasDriven_ = false;
    out = driven_;
    return true;
  }
  // Moves the last result (a scroll between layouts keeps later hit tests of the frame right).
  void ShiftResult(Vector2 delta) {
    rect_.x += delta.x;
    rect_.y += delta.y;
  }

 private:
  CanvasRect rect_;
  CanvasRect driven_;
  bool hasDriven_ = false;
  float scale_ = 1;
  float screenHeight_ = 0;
};

}  // namespace bv

#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(UiRect)

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("anchorMin", &UiRect::anchorMin);
  t.Field("anchorMax", &UiRect::anchorMax);
  t.Field("pivot", &UiRect::pivot);
  t.Field("sizeDelta", &UiRect::sizeDelta);
  t.Field("anchoredPosition", &UiRect::anchoredPosition);
  t.Field("ignoreLayout", &UiRect::ignoreLayout);
}

CanvasRect UiRect::Place(const CanvasRect& parent) const {
  float minX = parent.x + anchorMin.x * parent.width, maxX = parent.x + anchorMax.x * parent.width;
  float minY = parent.y + anchorMin.y * parent.height, maxY = parent.y + anchorMax.y * parent.height;
  // The object's local scale resizes the rectangle about its pivot, so a clip or a tween that
  // scales an interface object (a countdown bar draining) reaches its rectangle. A negative or
  // non-finite scale counts as 0.
  const Vector3 scale = transform().localScale();
  auto factor = [](float f) { return std::isfinite(f) && f > 0 ? f : 0.f; };
  float width = (maxX - minX + sizeDelta.x) * factor(scale.x), height = (maxY - minY + sizeDelta.y) * factor(scale.y);
  // The pivot sits at the anchors' reference point (the span interpolated by the pivot) plus the
  // anchored position, plus the object's own local position, so tweens that move an interface
  // object (a toast sliding in) move its rectangle.
  const Vector3 local = transform().localPosition();
  float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x + local.x;
  float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y + local.y;
  return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

ScreenRect UiRect::ToScreen(const CanvasRect& r, float scale, float screenHeight) {
  return {r.x * scale, screenHeight - r.top() * scale, r.width * scale, r.height * scale};
}

ScreenRect UiRect::screenRect() const { return ToScreen(rect_, scale_, screenHeight_); }

bool UiRect::ContainsScreenPoint(Vector2 p) const {
  ScreenRect s = screenRect();
  return p.x >= s.x && p.y >= s.y && p.x < s.x + s.width && p.y < s.y + s.height;
}

}  // namespace bv

/*
 * One algorithm serves rows and columns: horizontal() decides which of x and y is the main axis
 * ("along") and which the cross axis ("across"). Arrange measures the children in a first pass,
 * places the block, then moves a cursor through it in a second. PreferredSize uses the children's
 * own sizes and ignores the expand switches.
 */
#include "platform/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(LinearLayoutGroup)

void LinearLayoutGroup::Describe(TypeBuilder<LinearLayoutGroup>& t) {
  t.Inherit<LayoutGroup>();
  t.Field("spacing", &LinearLayoutGroup::spacing);
  t.Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth);
  t.Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

Vector2 LinearLayoutGroup::PreferredSize(const CanvasRect&) {
  const bool h = horizontal();
  // The main axis adds up and the cross axis takes the largest: 50x20 and 30x40 in a row with
  // spacing 10 give 90x40 before padding.
  float along = 0, across = 0;
  int n = 0;
  ForEachChild([&](UiRect& r) {
    along += h ? r.sizeDelta.x : r.sizeDelta.y;
    across = std::max(across, h ? r.sizeDelta.y : r.sizeDelta.x);
    ++n;
  });
  if (n > 1) along += spacing * static_cast<float>(n - 1);
  Vector2 size = h ? Vector2{along, across} : Vector2{across, along};
  return {size.x + padding.left + padding.right, size.y + padding.top + padding.bottom};
}

void LinearLayoutGroup::Arrange(const CanvasRect& self) {
  const bool h = horizontal();
  const CanvasRect inner = Inner(self);
  const Vector2 align = AnchorFraction(childAlignment);
  const bool expandAlong = h ? childForceExpandWidth : childForceExpandHeight;
  const bool expandAcross = h ? childForceExpandHeight : childForceExpandWidth;
  const float innerAlong = h ? inner.width : inner.height, innerAcross = h ? inner.height : inner.width;

  int n = 0;
  float total = 0;
  ForEachChild([&](UiRect& r) {
    total += h ? r.sizeDelta.x : r.sizeDelta.y;
    ++n;
  });
  // Must come before the division by n below.
  if (n == 0) return;
  const float gaps = spacing * static_cast<float>(n - 1);
  // Each child's main size when expanding: 320 inside with 3 children and spacing 10 gives (320 -
  // 20) / 3 = 100.
  const float share = (innerAlong - gaps) / static_cast<float>(n);
  // Once the gaps are added back, total equals the inner length, so alignment along the main axis
  // has nothing left to shift.
  if (expandAlong) total = innerAlong - gaps;
  total += gaps;

  // Rows run left to right; columns top to bottom, so their cursor starts at the block's top.
  float cursor = h ? inner.x + (inner.width - total) * align.x : inner.y + (inner.height - total) * align.y + total;
  ForEachChild([&](UiRect& r) {
    float along = expandAlong ? share : (h ? r.sizeDelta.x : r.sizeDelta.y);
    float across = expandAcross ? innerAcross : (h ? r.sizeDelta.y : r.sizeDelta.x);
    CanvasRect out;
    if (h) {
      out = {cursor, inner.y + (inner.height - across) * align.y, along, across};
      cursor += along + spacing;
    } else {
      // A rectangle's y is its lower edge, so a column's child starts its own height below the
      // cursor.
      out = {inner.x + (inner.width - across) * align.x, cursor - along, across, along};
      cursor -= along + spacing;
    }
    r.SetDriven(out);
  });
}

}  // namespace bv

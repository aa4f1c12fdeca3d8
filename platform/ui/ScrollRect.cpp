/*
 * Turns pointer movement into a clamped shift of the content. BeginDrag notes the point, each Drag
 * passes the step since the last point to ScrollBy in canvas units, and EndDrag makes further Drag
 * calls do nothing. ScrollBy needs no drag in progress.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Fields.h"
#include "platform/ui/UiRect.h"

namespace bv {

BV_DEFINE_COMPONENT(ScrollRect)

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content);
  t.Field("viewport", &ScrollRect::viewport);
  t.Field("horizontal", &ScrollRect::horizontal);
  t.Field("vertical", &ScrollRect::vertical);
  t.Field("dragThreshold", &ScrollRect::dragThreshold);
}

// May return null when neither rectangle exists; ScrollBy then does nothing.
UiRect* ScrollRect::View() {
  if (UiRect* v = viewport.get()) return v;
  return GetComponent<UiRect>();
}

void ScrollRect::BeginDrag(Vector2 screenPoint) {
  dragging_ = true;
  last_ = screenPoint;
}

void ScrollRect::Drag(Vector2 screenPoint) {
  if (!dragging_) return;
  UiRect* c = content.get();
  Vector2 d = screenPoint - last_;
  // Advanced even without content, so content set during a drag does not jump by the whole
  // distance so far.
  last_ = screenPoint;
  if (!c) return;
  float scale = c->canvasScale() > 0 ? c->canvasScale() : 1;
  ScrollBy({d.x / scale, -d.y / scale});  // the screen's y points down, the layout's up
}

void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::ScrollBy(Vector2 delta) {
  UiRect* c = content.get();
  UiRect* v = View();
  if (!c || !v) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  const CanvasRect& view = v->rect();
  // A copy, so the move can be tried and corrected before anything is changed.
  CanvasRect r = c->rect();
  r.x += delta.x;
  r.y += delta.y;
  // Larger content must cover the view; smaller content sits at the view's top or left.
  Vector2 fix{0, 0};
  // With a view from 0 to 100 and content 300 wide at x 0, a delta of 20 puts the left edge at 20;
  // fix becomes -20 and nothing moves.
  if (horizontal) {
    if (r.width <= view.width)
      fix.x = view.x - r.x;
    else if (r.x > view.x)
      fix.x = view.x - r.x;
    else if (r.right() < view.right())
      fix.x = view.right() - r.right();
  }
  // The top is tested first because y points up and content starts at its top edge.
  if (vertical) {
    if (r.height <= view.height)
      fix.y = view.top() - r.top();
    else if (r.top() < view.top())
      fix.y = view.top() - r.top();
    else if (r.y > view.y)
      fix.y = view.y - r.y;
  }
  Vector2 applied = delta + fix;
  c->anchoredPosition += applied;
  c->ShiftResult(applied);
}

}  // namespace bv

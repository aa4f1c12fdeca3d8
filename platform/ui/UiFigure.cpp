/*
 * Gathers the subtree's sprite renderers once, sorted back to front, then at each draw maps their
 * world corners into the rectangle and sends them to the back end as tinted quads.
 */
#include "platform/ui/UiFigure.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

BV_DEFINE_COMPONENT(UiFigure)

void UiFigure::Describe(TypeBuilder<UiFigure>& t) {
  t.Inherit<Graphic>();
  t.Field("unitsPerWorld", &UiFigure::unitsPerWorld);
}

void UiFigure::OnEnable() {
  if (gathered_) return;
  gathered_ = true;
  std::vector<SpriteRenderer*> found;
  object().GetComponentsInChildren<SpriteRenderer>(found, true);
  std::sort(found.begin(), found.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Breaks ties, since std::sort may reorder parts of equal sortingOrder.
    return a->creationOrder() < b->creationOrder();
  });
  parts_.reserve(found.size());
  for (SpriteRenderer* r : found) {
    r->drawnByInterface = true;
    parts_.emplace_back(r);
  }
}

void UiFigure::Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) {
  const Color tint = DrawColor(groupAlpha);
  // Written as a negation so that a NaN alpha also draws nothing.
  if (!(tint.a > 0)) return;
  const Vector3 origin = transform().position();
  const float k = unitsPerWorld * context.scale;
  const Vector2 base{rect.x + rect.width * 0.5f, rect.y + rect.height};
  for (const Ref<SpriteRenderer>& ref : parts_) {
    const SpriteRenderer* r = ref.get();
    if (!r || !r->sprite || !r->isActiveAndEnabled()) continue;
    std::array<Vector2, 4> corners = r->WorldCorners();
    // World y points up and screen y down, hence the minus: at 100 units and scale 2, a corner 0.5
    // above the origin lands 100 pixels above the bottom edge.
    for (Vector2& p : corners) p = {base.x + (p.x - origin.x) * k, base.y - (p.y - origin.y) * k};
    context.backend.DrawSpriteQuad(*r->sprite, corners, r->color * tint);
  }
}

}  // namespace bv

#include "platform/ui/CanvasGroup.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::groupAlpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->enabled() && !g->destroyed() && !g->interactable)
        return false;
  return true;
}

}  // namespace bv

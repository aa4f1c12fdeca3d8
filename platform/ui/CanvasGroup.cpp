#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace bv {
namespace {
// Every group that has woken and not yet gone, across the process's worlds (they all run on the
// main thread). Few exist at a time, so a plain list; it grows only as groups wake. Never freed:
// a group may outlive static destruction (a world held by a static).
std::vector<const CanvasGroup*>& Woken() {
  static auto* groups = new std::vector<const CanvasGroup*>();
  return *groups;
}
}  // namespace

BV_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::groupAlpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

CanvasGroup::~CanvasGroup() {
  auto& groups = Woken();
  groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
}

void CanvasGroup::Awake() {
  auto& groups = Woken();
  if (std::find(groups.begin(), groups.end(), this) == groups.end()) groups.push_back(this);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->enabled() && !g->destroyed() && !g->interactable)
        return false;
  return true;
}

bool CanvasGroup::AllowsInteractionLate(const SceneObject& object) {
  for (const CanvasGroup* g : Woken()) {
    if (g->interactable || !g->enabled() || g->destroyed()) continue;
    const SceneObject* holder = &g->object();
    for (const SceneObject* o = &object; o; o = o->parent())
      if (o == holder) return false;
  }
  return true;
}

}  // namespace bv

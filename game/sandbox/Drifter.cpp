#include "game/sandbox/Drifter.h"

#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(Drifter)
void Drifter::Describe(TypeBuilder<Drifter>& t) {
  t.Field("velocity", &Drifter::velocity);
  t.Field("lifetime", &Drifter::lifetime);
  t.Operation("Expire", &Drifter::Expire);
}

void Drifter::Start() { Invoke("Expire", lifetime); }

void Drifter::Update() { transform().Translate(velocity * time().deltaTime()); }

void Drifter::Expire() { world().Destroy(&object()); }

}  // namespace bv

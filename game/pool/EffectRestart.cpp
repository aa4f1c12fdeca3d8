/*
 * On each enable, rewinds the ClipPlayers among this object's own components; it does not search
 * child objects.
 */
#include "game/pool/EffectRestart.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/SceneObject.h"

namespace bv {

BV_DEFINE_COMPONENT(EffectRestart)
void EffectRestart::Describe(TypeBuilder<EffectRestart>&) {}

void EffectRestart::OnEnable() {
  for (const auto& c : object().components())
    if (auto* player = dynamic_cast<ClipPlayer*>(c.get())) player->Rewind();
}

}  // namespace bv

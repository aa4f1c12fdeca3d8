/*
 * Gives LevelManager the start position: that of portalPoint when it is set, otherwise the
 * portal's own. Without a LevelManager it does nothing.
 */
#include "game/level/PortalStart.h"

#include "game/flow/LevelManager.h"
#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(PortalStart)

void PortalStart::Describe(TypeBuilder<PortalStart>& t) { t.Field("portalPoint", &PortalStart::portalPoint); }

void PortalStart::Start() {
  LevelManager* levelManager = LevelManager::instance.get();
  if (!levelManager) return;
  levelManager->StartAt(portalPoint ? portalPoint->transform().position() : transform().position());
}

}  // namespace bv

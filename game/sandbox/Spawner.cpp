#include "game/sandbox/Spawner.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"

namespace bv {

BV_DEFINE_COMPONENT(Spawner)
void Spawner::Describe(TypeBuilder<Spawner>& t) {
  t.Field("prefab", &Spawner::prefab);
  t.Field("interval", &Spawner::interval);
  t.Field("count", &Spawner::count);
  t.Field("offset", &Spawner::offset);
  t.Operation("Spawn", &Spawner::Spawn);
  t.Operation("Finish", &Spawner::Finish);
}

void Spawner::Start() {
  if (count > 0) InvokeRepeating("Spawn", interval, interval);
}

void Spawner::Spawn() {
  auto* content = world().Service<ContentLibrary>();
  if (!content || !prefab) {
    log().Error("Spawner on '" + object().name() + "' has nothing to spawn");
    CancelInvoke("Spawn");
    return;
  }
  if (content->Instantiate(world(), prefab, nullptr, transform().position() + offset)) ++spawned;
  log().Info("spawned " + std::to_string(spawned));
  if (spawned >= count) {
    CancelInvoke("Spawn");
    Invoke("Finish", interval / 2);
  }
}

void Spawner::Finish() { log().Info("spawner done"); }

}  // namespace bv

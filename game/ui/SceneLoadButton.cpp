#include "game/ui/SceneLoadButton.h"

#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(SceneLoadButton)

void SceneLoadButton::Describe(TypeBuilder<SceneLoadButton>& t) {
  t.Field("sceneName", &SceneLoadButton::sceneName);
  t.Operation("LoadScene", &SceneLoadButton::LoadScene);
}

void SceneLoadButton::LoadScene() {
  world().time().setTimeScale(1);
  world().LoadScene(sceneName);  // an unknown name is logged and ignored
}

}  // namespace bv

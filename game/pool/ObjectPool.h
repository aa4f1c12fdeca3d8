#pragma once
// A fixed set of copies of one object, made once before the first frame and kept hidden under the
// pool's own object. SpawnObject shows the first hidden copy and hides it again offTime seconds
// (game time) later; when every copy is out it gives nothing. It never grows. One per scene: a
// second pool removes its own object, and whatever it made, in the frame it appears.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"

namespace bv {

class SceneObject;

class ObjectPool : public Component {
  BV_COMPONENT(ObjectPool)
 public:
  // Reads as absent once the registered pool is destroyed or its scene unloaded.
  inline static Ref<ObjectPool> Instance;

  // Settings.
  Ref<SceneObject> objectToPool;
  int poolCount = 0;
  float offTime = 1;

  void Awake() override;
  void Start() override;

  void CreatePool();
  // The copy keeps its last position: the caller places it. nullptr when every copy is out.
  SceneObject* SpawnObject();
  Routine DisableObject(Ref<SceneObject> obj);

 private:
  std::vector<Ref<SceneObject>> pool;  // creation order; the scan for a free copy starts at 0
  Ref<SceneObject> activeObject;
};

}  // namespace bv

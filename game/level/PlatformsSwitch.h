#pragma once
// A floor switch. Stepping on it shows its platforms one by one, activeTime seconds apart, then
// hides them one by one, deactiveTime seconds apart, each with a puff of dust and a rumble; then
// it can be used again. Touches during a cycle are ignored. With n platforms and the touch at 0,
// platform i (from 1) shows at (i - 1)·activeTime, platform j hides at n·activeTime +
// (j - 1)·deactiveTime, and the switch is armed at n·activeTime + n·deactiveTime.
// A platform destroyed meanwhile is skipped where its turn comes; the timing stays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class PlatformsSwitch : public Component {
  BV_COMPONENT(PlatformsSwitch)

 public:
  float activeTime = 1;
  float deactiveTime = 1;
  std::vector<Ref<SceneObject>> platforms;
  // The cursor over platforms: the index of the platform it passed last, -1 before the first.
  int platformsEnumerator = -1;
  bool isTriggered = false;
  int counter = 0;
  int totalCount = 0;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void ActivatePlatform();
  void DeactivatePlatforms();
  void ResetTrigger();
  void Deactivation();

 private:
  // Advances the cursor; the platform there, or nullptr when it is gone.
  SceneObject* NextPlatform();
  void Switch(SceneObject* platform, bool show);
};

}  // namespace bv

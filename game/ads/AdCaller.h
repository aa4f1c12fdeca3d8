#pragma once
// Interstitial pacing: a request is shown only when `time` seconds of game time have passed since
// the previous accepted one (seconds with the time scale at 0 do not count), and the accepted ones
// rotate between the networks: direct, direct, mediation, and round again. The rotation counter
// belongs to the process, the interval to the component, so a copy made with a scene starts with
// its first request shown at once.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"

namespace bv {

class World;

class AdCaller : public Component {
  BV_COMPONENT(AdCaller)

 public:
  inline static Ref<AdCaller> _inst;
  inline static std::int32_t _countAds = 0;

  float time = 30;
  bool isShowAd = true;
  RoutineId co{};  // kept for content that names it; nothing runs through it
  // Swallows the next request once (a content switch; the game never sets it).
  bool isRewarded = false;
  bool flag = true;

  // Takes the slot only when no live copy holds it.
  void Awake() override;
  void callads();
  // One interstitial now, by rotation, with no interval test; offline, nothing and no turn.
  static void callads2(World& world);
  void TimeCounterForAd();
  void ResetTime();
  // The connectivity probe's answer (connected, finished ping in milliseconds).
  void ShowAds(bool val, double p);
};

}  // namespace bv

#pragma once
// Puts the test card (content/prefabs/ui/AdTestCard.json) over the game while a simulated SDK
// shows a full-screen ad, and takes it away when the ad ends, whoever ends it: the card's close
// button, or the ad's own showSeconds (how headless runs resolve it). While the card is up the
// game is paused (time scale 0, put back as it was when the card goes, or as a scene that started
// under the card set it; every sound held where it is through Audio::SetPaused). The card outlives scene
// loads. Added to the world after SdkFrameSystem, so a card appears in the frame the ad starts.
#include <cstdint>

#include "platform/core/Liveness.h"
#include "platform/core/WorldSystem.h"

namespace bv {

class AdTestCard;
class SceneObject;
class SimulatedAdNetworkSdk;
class SimulatedMediationSdk;

class AdCardSystem final : public WorldSystem {
 public:
  void OnInput(World& world) override;
  bool cardUp() const { return static_cast<bool>(card_); }
  // At a window the player closes the card (the SDKs then wait for it, SimulatedSdks::
  // SetClosedByPlayer), and a rewarded card offers its close button only once its countdown is over.
  void SetClosedByPlayer(bool byPlayer) { closedByPlayer_ = byPlayer; }

 private:
  void Open(World& world);
  void CloseCard(World& world);

  // Whether a full-screen ad was up, and which SDKs at which change counts said so.
  struct Asked {
    const SimulatedMediationSdk* mediation = nullptr;
    const SimulatedAdNetworkSdk* network = nullptr;
    uint64_t mediationChanges = 0, networkChanges = 0;
  } asked_;
  bool adUp_ = false;
  Ref<SceneObject> card_;
  bool open_ = false;
  float savedTimeScale_ = 1;
  bool closedByPlayer_ = false;
  bool failed_ = false;  // the prefab would not load: logged once, ads then run without a card
};

}  // namespace bv

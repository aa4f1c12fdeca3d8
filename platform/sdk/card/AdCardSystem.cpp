/*
 * Follows whether either simulated SDK is showing a full-screen ad and opens or closes the test
 * card to match. OnInput caches that answer by SDK pointer and change count, and open_ records
 * that the game is paused for an ad. The card's button only tells the SDK to end the ad; the card
 * itself goes when OnInput next sees no ad showing.
 */
#include "platform/sdk/card/AdCardSystem.h"

#include "platform/audio/Audio.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/sdk/card/AdTestCard.h"

namespace bv {
namespace {

constexpr const char* kCardPrefab = "prefabs/ui/AdTestCard.json";

}  // namespace

void AdCardSystem::OnInput(World& world) {
  auto* mediation = world.Service<SimulatedMediationSdk>();
  auto* network = world.Service<SimulatedAdNetworkSdk>();
  // Asked again only when an SDK changed since the last frame (or was swapped).
  const uint64_t mediationChanges = mediation ? mediation->changes() : 0;
  const uint64_t networkChanges = network ? network->changes() : 0;
  if (mediation != asked_.mediation || network != asked_.network || mediationChanges != asked_.mediationChanges ||
      networkChanges != asked_.networkChanges) {
    asked_ = {mediation, network, mediationChanges, networkChanges};
    adUp_ = (mediation && mediation->showing()) || (network && network->showing());
  }
  const bool adUp = adUp_;
  if (adUp && !open_) Open(world);
  if (!adUp && open_) CloseCard(world);
  // A scene that starts under the card sets its own time scale: that is the one to put back.
  if (open_ && world.time().timeScale() != 0) {
    // If a new scene sets 0.5 under the card, 0.5 is saved and the scale returns to 0, so closing
    // restores 0.5.
    savedTimeScale_ = world.time().timeScale();
    world.time().setTimeScale(0);
  }
}

// Pausing comes before the card is loaded, so an ad without a card still stops the game, and
// CloseCard undoes the pause either way.
void AdCardSystem::Open(World& world) {
  open_ = true;
  savedTimeScale_ = world.time().timeScale();
  world.time().setTimeScale(0);
  if (auto* audio = world.Service<Audio>()) audio->SetPaused(true);
  auto* content = world.Service<ContentLibrary>();
  if (!content || failed_) return;
  std::string error;
  SceneObject* card = content->Instantiate(world, kCardPrefab, nullptr, std::nullopt, &error);
  if (!card) {
    failed_ = true;
    world.log().Warning("no ad test card (" + error + "); full-screen ads show without one");
    return;
  }
  world.DontDestroyOnLoad(card);
  card_ = card;
  auto* component = card->GetComponent<AdTestCard>();
  if (!component) return;
  auto* mediation = world.Service<SimulatedMediationSdk>();
  auto* network = world.Service<SimulatedAdNetworkSdk>();
  ShownAd ad;
  if ((mediation && mediation->ShowingAd(ad)) || (network && network->ShowingAd(ad)))
    world.log().Info(std::string("test ad card up: ") + AdFormatName(ad.format) + " of " + ad.networkName);
  // Mediation takes precedence if both SDKs show an ad. The callback keeps a bare SDK pointer, so
  // that SDK must outlive the card's use of it.
  if (mediation && mediation->ShowingAd(ad))
    component->Present(
        ad, [mediation](bool watched) { mediation->CloseShowing(watched); }, closedByPlayer_);
  else if (network && network->ShowingAd(ad))
    component->Present(
        ad, [network](bool watched) { network->CloseShowing(watched); }, closedByPlayer_);
}

void AdCardSystem::CloseCard(World& world) {
  open_ = false;
  world.log().Info("test ad card closed");
  world.time().setTimeScale(savedTimeScale_);
  if (auto* audio = world.Service<Audio>()) audio->SetPaused(false);
  // There may be no card here, if its prefab failed to load or the object was already destroyed.
  if (SceneObject* card = card_.get()) world.Destroy(card);
  card_ = nullptr;
}

}  // namespace bv

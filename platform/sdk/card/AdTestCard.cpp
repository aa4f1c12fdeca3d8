/*
 * Fills in the test card's texts, runs the reward countdown and reports the close to the SDK
 * through the callback given to Present. That callback also marks the card as live: Update and
 * Close do nothing without it.
 */
#include "platform/sdk/card/AdTestCard.h"

#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace bv {

namespace {

// What the player reads on the card (the SDK's format codes are for logs).
const char* FormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::AppOpen:
      return "App-open ad";
    default:
      return AdFormatName(format);
  }
}

}  // namespace

BV_DEFINE_COMPONENT(AdTestCard)
void AdTestCard::Describe(TypeBuilder<AdTestCard>& t) { t.Operation("Close", &AdTestCard::Close); }

Text* AdTestCard::TextOf(const char* child) const {
  SceneObject* found = object().Find(child);
  return found ? found->GetComponent<Text>() : nullptr;
}

void AdTestCard::Present(const ShownAd& ad, std::function<void(bool)> closeAd, bool closeAfterCountdown) {
  ad_ = ad;
  closeAd_ = std::move(closeAd);
  // No countdown yields -1, so the first ShowCountdown after this always writes its text.
  shownSeconds_ = -1;
  closeAfterCountdown_ = closeAfterCountdown && ad.format == AdFormat::Rewarded;
  if (Text* network = TextOf("Network")) network->text = ad.networkName.empty() ? "(no network)" : ad.networkName;
  if (Text* format = TextOf("Format")) format->text = FormatLabel(ad.format);
  if (Text* countdown = TextOf("Countdown")) countdown->text.clear();
  Update();
}

void AdTestCard::ShowCountdown(int seconds) {
  if (seconds == shownSeconds_) return;  // the text changes once a second, not every frame
  shownSeconds_ = seconds;
  Text* countdown = TextOf("Countdown");
  if (!countdown) return;
  countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
  if (closeAfterCountdown_)
    if (SceneObject* close = object().Find("AdCardClose")) close->SetActive(seconds <= 0);
}

void AdTestCard::Update() {
  if (ad_.format != AdFormat::Rewarded || !closeAd_) return;
  // Unscaled: the game is paused under the card.
  const double left = ad_.endsAt - world().time().unscaledTimePrecise();
  // Rounding up keeps the reward from being announced early: 4.2 s left reads 5, 0.3 reads 1, and
  // only 0 or less reads as earned.
  ShowCountdown(left > 0 ? static_cast<int>(std::ceil(left)) : 0);
}

void AdTestCard::Close() {
  if (!closeAd_) return;
  // The callback is taken out before it runs, so a repeated or nested Close finds none. The
  // explicit null is needed because a moved-from std::function has an unspecified state.
  auto closeAd = std::move(closeAd_);
  closeAd_ = nullptr;
  // With endsAt 30, closing at 29.9 passes false and at 30 passes true.
  closeAd(world().time().unscaledTimePrecise() >= ad_.endsAt);
}

}  // namespace bv

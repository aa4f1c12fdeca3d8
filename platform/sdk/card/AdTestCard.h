#pragma once
// The component on the root of content/prefabs/ui/AdTestCard.json: the marked card that stands in
// for a full-screen ad of a simulated SDK. AdCardSystem places it and tells it what it shows; its
// close button ("AdCardClose", wired to the operation "Close") ends the ad. A rewarded card counts
// down to the reward on its "Countdown" text: closed before the end, it pays nothing. Presented
// with closeAfterCountdown (a player at a window), a rewarded card keeps its close button hidden
// until the countdown is over, as a rewarded video offers its close only once it has paid.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/sdk/AdTypes.h"

namespace bv {

class Text;

class AdTestCard : public Component {
  BV_COMPONENT(AdTestCard)
 public:
  // closeAd(watched) ends the ad in its SDK; called at most once.
  void Present(const ShownAd& ad, std::function<void(bool watched)> closeAd, bool closeAfterCountdown = false);
  void Close();
  void Update() override;

 private:
  Text* TextOf(const char* child) const;
  void ShowCountdown(int seconds);

  ShownAd ad_;
  std::function<void(bool)> closeAd_;
  int shownSeconds_ = -1;
  bool closeAfterCountdown_ = false;
};

}  // namespace bv

#include "game/ui/RunCoinCounter.h"

#include <cstdio>
#include <string_view>

#include "game/flow/Static.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"

namespace bv {

BV_DEFINE_COMPONENT(RunCoinCounter)

void RunCoinCounter::Describe(TypeBuilder<RunCoinCounter>& t) {
  t.Field("countText", &RunCoinCounter::countText);
  t.Field("icon", &RunCoinCounter::icon);
}

void RunCoinCounter::Start() {
  // The attempt's first frame: no pop for the count it starts with.
  Show(Static::CurrentCoins);
  pop_ = 0;
  SetIconScale(1);
}

void RunCoinCounter::Update() {
  const int coins = Static::CurrentCoins;
  if (coins != shown_) {
    if (coins > shown_) pop_ = kPopSeconds;
    Show(coins);
  }
  if (pop_ > 0) {
    pop_ -= time().deltaTime();
    if (pop_ < 0) pop_ = 0;
    SetIconScale(1 + (kPopScale - 1) * (pop_ / kPopSeconds));
  }
}

void RunCoinCounter::Show(int coins) {
  shown_ = coins;
  if (!countText) return;
  // Formatted on the stack; the text (a few digits) stays in the string's own buffer.
  char buffer[16];
  const int n = std::snprintf(buffer, sizeof buffer, "%d", coins);
  if (n > 0 && countText->text != std::string_view(buffer, static_cast<size_t>(n)))
    countText->text.assign(buffer, static_cast<size_t>(n));
}

void RunCoinCounter::SetIconScale(float s) {
  if (SceneObject* o = icon.get()) o->transform().setLocalScale({s, s, 1});
}

}  // namespace bv

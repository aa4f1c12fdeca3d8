#pragma once
// The in-level coin counter: the coins picked up in this attempt, shown beside a coin icon while
// playing. Each frame it compares the run's count with what it shows and, on a change, rewrites
// the text and gives the icon a short pop, so a pickup is noticed without looking at the corner.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class Text;

class RunCoinCounter : public Component {
  BV_COMPONENT(RunCoinCounter)

 public:
  static constexpr float kPopScale = 1.3f;     // the icon's size just after a pickup
  static constexpr float kPopSeconds = 0.25f;  // back to its size after this long (game time)

  Ref<Text> countText;
  Ref<SceneObject> icon;  // optional

  void Start() override;
  void Update() override;

  int shown() const { return shown_; }

 private:
  void Show(int coins);
  void SetIconScale(float s);

  int shown_ = -1;
  float pop_ = 0;  // seconds of pop left
};

}  // namespace bv

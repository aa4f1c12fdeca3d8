#pragma once
// Start-up of the progression-analytics SDK, one for the process (it outlives scene loads), and
// the remote-configuration probe AbTest, which runs only for a new user (isNewUser, which nothing
// sets) and whose stored answer "B" nothing reads. The level events themselves are the Static
// operations of game/flow.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class Analytics : public Component {
  BV_COMPONENT(Analytics)

 public:
  inline static Ref<Analytics> inst;
  std::int32_t rulesRecallTime = 0;
  inline static bool isNewUser = false;
  std::string valSt;

  void Awake() override;
  void Start() override;
  void AbTest();

 private:
  void StoreB(int value);
};

}  // namespace bv

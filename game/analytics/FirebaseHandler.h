#pragma once
// Start-up of the event-analytics SDK: its dependency check, then data collection and the
// sign-up-method user property. The check's answer arrives on the SDK's thread and is handed to
// the main thread, to whichever handler is live then.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/sdk/EventAnalyticsSdk.h"

namespace bv {

class FirebaseHandler : public Component {
  BV_COMPONENT(FirebaseHandler)

 public:
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  void Start() override;
  void HandleDependencies(DependencyStatus status);

 private:
  inline static Ref<FirebaseHandler> live_;
};

}  // namespace bv

/*
 * Runs the SDK's start-up in two steps: Start requests the dependency check, and
 * HandleDependencies acts on the status once the main-thread queue delivers it. The static live_
 * joins the two, so the callback captures no pointer to a component.
 */
#include "game/analytics/FirebaseHandler.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/MainThreadQueue.h"

namespace bv {

BV_DEFINE_COMPONENT(FirebaseHandler)

void FirebaseHandler::Describe(TypeBuilder<FirebaseHandler>&) {}

void FirebaseHandler::Start() {
  EventAnalyticsSdk* sdk = world().Service<EventAnalyticsSdk>();
  MainThreadQueue* queue = world().Service<MainThreadQueue>();
  // Without both services no check is requested, and dependencyStatus keeps its UnavailableOther
  // default.
  if (!sdk || !queue) return;
  // Set before the request, because a posted status that finds live_ empty is dropped.
  live_ = this;
  // Only the status crosses threads; the slot is read on the main thread.
  sdk->CheckAndFixDependencies([queue](DependencyStatus status) {
    queue->Post([status] {
      if (FirebaseHandler* handler = live_.get()) handler->HandleDependencies(status);
    });
  });
}

void FirebaseHandler::HandleDependencies(DependencyStatus status) {
  dependencyStatus = status;
  EventAnalyticsSdk* sdk = world().Service<EventAnalyticsSdk>();
  if (status != DependencyStatus::Available || !sdk) {
    log().Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
    return;
  }
  log().Info("Enabling data collection.");
  sdk->SetCollectionEnabled(true);
  log().Info("Set user properties.");
  sdk->SetUserProperty(EventAnalyticsSdk::kSignUpMethodProperty, "Google");
}

}  // namespace bv

/*
 * Advances the worker to the clock's time before draining the queue, so callbacks posted by then
 * run in the same pump.
 */
#include "platform/sdk/SdkFrameSystem.h"

#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"

namespace bv {

void SdkFrameSystem::OnInput(World&) { Pump(); }

void SdkFrameSystem::Pump() {
  worker_.AdvanceTo(clock_.Now());
  queue_.RunPending();
}

}  // namespace bv

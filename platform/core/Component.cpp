/*
 * Passes a component's requests on to the object and world it belongs to; the world's scheduler
 * runs the routines and delayed calls. Operations are found by name in the component's type. The
 * accessors follow object_ unchecked, so they need a component already attached to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {

Component::~Component() { MarkDead(); }

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
Log& Component::log() const { return object_->world().log(); }
const Time& Component::time() const { return object_->world().time(); }

void Component::setEnabled(bool enabled) {
  // Setting the same value again sends no notification. The flag changes before the world is told,
  // so the world sees the new state.
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  world().NotifyEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  if (destroyed_ || !object_->activeInHierarchy()) return {};  // an inactive object runs no routine
  return world().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { world().scheduler().Stop(id); }
void Component::StopAllRoutines() { world().scheduler().StopAll(*this); }

void Component::Invoke(std::string_view operation, float delay) { InvokeRepeating(operation, delay, -1); }

void Component::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
  const OperationInfo* op = type().FindOperation(operation);
  // Checked before destroyed_, so an unknown name is logged even on a destroyed component.
  if (!op) {
    log().Error(type().name + " has no operation named '" + std::string(operation) + "'");
    return;
  }
  if (destroyed_) return;
  world().scheduler().Invoke(*this, *op, delay, repeatRate);
}

void Component::CancelInvoke() { world().scheduler().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view operation) {
  // An empty name cancels nothing here, though IsInvoking reads it as any operation; cancelling
  // everything takes the overload without a name.
  if (!operation.empty()) world().scheduler().CancelInvoke(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return world().scheduler().IsInvoking(*this, operation);
}

bool Component::CallOperation(std::string_view operation) {
  const OperationInfo* op = type().FindOperation(operation);
  if (!op) return false;
  op->call(*this);
  return true;
}

}  // namespace bv

#pragma once
// Base of every behaviour. The World calls the hooks below in the frame order of World::Frame;
// within a phase, components run by their type's execution order, then creation order.
#include <string_view>

#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace bv {

class Collider;
class Log;
class SceneObject;
class Time;
class Transform;
class World;
struct Collision;

class Component : public Living {
 public:
  Component() = default;
  ~Component() override;

  virtual const TypeInfo& type() const = 0;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  Log& log() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

  template <typename T>
  T* GetComponent() const;

  // Routines and delayed calls owned by this component.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls the named operation of this component's type after delay seconds of game time. An
  // unknown name is logged as an error and nothing is scheduled.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation = {}) const;  // empty: any
  // Calls a named operation of this component now; false when the type has none of that name.
  bool CallOperation(std::string_view operation);

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  uint64_t serial_ = 0;
  int order_ = 0;  // the type's execution order, kept here so sorting reads no type
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool enabledNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool batched_ = false;          // waiting for World::CommitBatch
  uint8_t hooks_ = kAllHooks;     // per-frame hooks worth calling (see TypeInfo::hooks)
};

}  // namespace bv

#include "platform/core/SceneObject.h"

namespace bv {
// Inline: every system asks it of every component it drives, every frame.
inline bool Component::isActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->activeInHierarchy(); }

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
}  // namespace bv

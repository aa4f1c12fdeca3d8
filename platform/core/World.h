#pragma once
// One running game world: its objects, scene, clocks, scheduler, systems and services.
//
// Frame order (World::Frame):
//   1. input systems
//   2. zero or more fixed steps: fixed updates, then the physics step with its contact callbacks
//   3. starts of components that have not started yet
//   4. updates
//   5. routines and delayed calls that are due
//   6. tweens, 7. animators and their clip events
//   8. late updates
//   9. render
//  10. deferred destruction, then a requested scene load
// Structural changes (destruction, scene switches) wait for step 10, so no phase ever iterates
// over something that was freed under it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

namespace bv {

class Component;
class Log;
class SceneLoader;
class SceneObject;
struct TypeInfo;

namespace detail {
int NextServiceId();
// A small dense number per service type, handed out on first use: the index of its slot.
template <typename T>
int ServiceId() {
  static const int id = NextServiceId();
  return id;
}
}  // namespace detail

inline constexpr int kPersistentSceneId = 0;

class World {
 public:
  explicit World(Log& log, uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() const { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Layers& layers() { return layers_; }
  const Layers& layers() const { return layers_; }
  Scheduler& scheduler() { return scheduler_; }

  // ---- objects ----
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deferred to the end of the frame, when the object and its children go and read as absent.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Now: disable and destroy callbacks run at once and references read as absent at once; the
  // memory is reclaimed at the end of the frame.
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void DontDestroyOnLoad(SceneObject* object);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  SceneObject* FindObject(std::string_view name) const;  // active objects only
  SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
  template <typename T>
  T* FindComponent(bool includeInactive = false) const;

  // While a batch is open, new components get their creation and enable calls only when the
  // batch commits, in creation order: content binds settings and references in between.
  void BeginBatch();
  void CommitBatch();

  // ---- services ----
  // The runtime's services (store, content, sprite and animation libraries, physics, input,
  // audio...) by type: one slot per type, so a lookup is an index into a short array, cheap
  // enough for every frame. Not owned: a service must outlive the world or be withdrawn first
  // (Provide<T>(nullptr)). A type has at most one service; providing again replaces it.
  //
  //   world.Provide(&store);                               // the app or the test
  //   auto* store = world().Service<KeyValueStore>();      // anyone: null when not provided
  //
  // In a template where the world's type depends on a parameter: obj.template Service<T>().
  template <typename T>
  void Provide(T* service) {
    const auto id = static_cast<size_t>(detail::ServiceId<std::remove_cv_t<T>>());
    if (id >= services_.size()) services_.resize(id + 1, nullptr);
    services_[id] = const_cast<std::remove_cv_t<T>*>(service);
  }
  template <typename T>
  T* Service() const {
    const auto id = static_cast<size_t>(detail::ServiceId<std::remove_cv_t<T>>());
    return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
  }

  // ---- systems ----
  // A system is a service the world also drives in the frame phases, in the order systems were
  // added. AddSystem provides it under the type it is passed as (the class itself, never the
  // WorldSystem base); RemoveSystem withdraws that service again. Not owned. A system must outlive
  // the world (or be removed first): the world's destructor still runs destruction hooks that
  // reach systems, and tells them the scene is gone.
  template <typename T>
  void AddSystem(T* system) {
    static_assert(std::is_base_of_v<WorldSystem, T> && !std::is_same_v<T, WorldSystem>,
                  "add a system as its own class: that is the type it is provided under");
    AddToFrame(system);
    Provide<T>(system);
  }
  template <typename T>
  void RemoveSystem(T* system) {
    RemoveFromFrame(system);
    if (Service<T>() == system) Provide<T>(nullptr);
  }

  // ---- scenes ----
  void SetSceneLoader(SceneLoader* loader) { loader_ = loader; }
  SceneLoader* sceneLoader() const { return loader_; }
  bool HasScene(std::string_view name) const;
  // Deferred to the end of the frame. Unknown names are logged and ignored.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Replaces the current scene now (start-up, tests). False with a message on failure.
  bool LoadSceneNow(std::string_view name, std::string* error = nullptr);
  const std::string& sceneName() const { return sceneName_; }
  int sceneBuildIndex() const;
  int sceneId() const { return sceneId_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // ---- the frame ----
  // One rendered frame that took realSeconds of real time.
  void Frame(double realSeconds);
  // One fixed step alone (fixed updates, physics, contacts), with the game clock moved on by the
  // step as a frame would move it: for timing the step without the rest of the frame. Components
  // made since the last frame join at the next frame, as they would in a frame's fixed steps.
  void FixedStepOnly();
  // Fixed steps the frame may run at most; more would spiral when a step costs more than it
  // simulates, so the rest of the backlog is dropped.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  // Internal: called by SceneObject and Component.
  void OnComponentAdded(Component& c);
  void NotifyActiveChanged(SceneObject& o, bool active);
  void NotifyEnabledChanged(Component& c);
  bool InBatch() const { return batchDepth_ > 0; }
  void DetachFromParentForReparent(SceneObject& o) { DetachFromParent(o); }
  void AddRoot(SceneObject& o) { roots_.push_back(&o); }

 private:
  void AddToFrame(WorldSystem* system);
  void RemoveFromFrame(WorldSystem* system);
  void EnableIfActive(Component& c);
  void DisableIfNotified(Component& c);
  void DestroyNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void MergePending();
  void RunStarts();
  void RunFixedStep();
  template <typename Fn>
  void ForEachRunnable(int hookList, Fn&& fn);
  void RebuildHookLists();
  void FlushDestroyed();
  void UnloadScene();
  void DetachFromParent(SceneObject& o);

  Log& log_;
  Time time_;
  Random random_;
  Layers layers_;
  Scheduler scheduler_;
  std::vector<WorldSystem*> systems_;
  std::vector<void*> services_;                        // by detail::ServiceId of the type
  std::vector<std::unique_ptr<SceneObject>> objects_;  // owned, creation order
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // sorted by (order, creation)
  std::vector<Component*> pending_;     // made since the last merge
  // The started components_ whose class overrides Update, LateUpdate, FixedUpdate (kHookList*), same
  // order. A component joins them when it starts (RunStarts rebuilds them).
  std::vector<Component*> hookLists_[3];
  std::vector<Component*> batch_;  // awaiting the batch commit
  std::vector<SceneObject*> destroyQueue_;
  std::vector<SceneObject*> flushObjects_;                                // FlushDestroyed's, traded with destroyQueue_
  std::vector<Component*> flushComponents_;                               // and with componentDestroyQueue_
  std::vector<std::unique_ptr<std::vector<SceneObject*>>> destroyLists_;  // DestroyNow's, by depth
  size_t destroyDepth_ = 0;
  std::vector<Component*> componentDestroyQueue_;
  bool graveyardDirty_ = false;
  bool startsWaiting_ = false;  // a component may be enabled and not yet started
  int batchDepth_ = 0;
  uint64_t nextSerial_ = 1;
  SceneLoader* loader_ = nullptr;
  std::string sceneName_;
  std::string pendingScene_;
  int sceneId_ = 1;
};

}  // namespace bv

#include "platform/core/SceneObject.h"

namespace bv {
template <typename T>
T* World::FindComponent(bool includeInactive) const {
  for (SceneObject* r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
}  // namespace bv

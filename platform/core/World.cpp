#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/WorldSystem.h"

namespace bv {
namespace {
constexpr int kHookListUpdate = 0, kHookListLateUpdate = 1, kHookListFixedUpdate = 2;
constexpr uint8_t kHookOfList[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
}  // namespace

World::World(Log& log, uint64_t seed) : log_(log), random_(seed), scheduler_(time_, log) {
  components_.reserve(1024);
  for (auto& list : hookLists_) list.reserve(1024);
  pending_.reserve(256);
  destroyQueue_.reserve(64);
  componentDestroyQueue_.reserve(64);
  flushObjects_.reserve(64);
  flushComponents_.reserve(64);
}

World::~World() {
  for (SceneObject* r : std::vector<SceneObject*>(roots_)) DestroyNow(*r);
  scheduler_.Clear();
  for (WorldSystem* s : systems_) s->OnSceneUnloaded(*this);
  objects_.clear();
}

// ---- objects ----

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  if (parent && parent->destroyed()) parent = nullptr;
  auto obj = std::make_unique<SceneObject>(*this, std::move(name), parent ? parent->sceneId() : sceneId_);
  SceneObject* raw = obj.get();
  raw->serial_ = nextSerial_++;
  objects_.push_back(std::move(obj));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy();
  } else {
    roots_.push_back(raw);
  }
  return raw;
}

void World::OnComponentAdded(Component& c) {
  c.serial_ = nextSerial_++;
  const TypeInfo& type = c.type();
  c.order_ = type.executionOrder;
  c.hooks_ = type.cppType && typeid(c) == *type.cppType ? type.hooks : kAllHooks;
  pending_.push_back(&c);
  if (batchDepth_ > 0) {
    c.batched_ = true;
    batch_.push_back(&c);
    return;
  }
  EnableIfActive(c);
}

void World::BeginBatch() { ++batchDepth_; }

void World::CommitBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> batch;
  batch.swap(batch_);
  for (Component* c : batch) c->batched_ = false;
  for (Component* c : batch) EnableIfActive(*c);
}

void World::EnableIfActive(Component& c) {
  if (c.destroyed_ || c.batched_ || !c.object_->activeInHierarchy()) return;
  if (!c.awake_) {
    c.awake_ = true;
    c.Awake();
    if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    if (!c.started_) startsWaiting_ = true;
    c.OnEnable();
  }
}

void World::DisableIfNotified(Component& c) {
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  c.OnDisable();
}

void World::NotifyActiveChanged(SceneObject& o, bool active) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (active) {
      EnableIfActive(c);
    } else {
      DisableIfNotified(c);
      scheduler_.StopAll(c);
    }
  }
}

void World::NotifyEnabledChanged(Component& c) {
  if (c.enabled_)
    EnableIfActive(c);
  else
    DisableIfNotified(c);
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyed_ || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_ || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  componentDestroyQueue_.push_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
  if (object && !object->destroyed_) DestroyNow(*object);
}

void World::DestroyImmediate(Component* component) {
  if (component && !component->destroyed_) DestroyComponentNow(*component);
}

void World::DetachFromParent(SceneObject& o) {
  if (o.parent_) {
    auto& siblings = o.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    o.parent_ = nullptr;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  DisableIfNotified(c);
  scheduler_.StopAll(c);
  scheduler_.CancelInvoke(c);
  c.destroyed_ = true;
  if (c.awake_) c.OnDestroy();
  c.MarkDead();
  graveyardDirty_ = true;
}

void World::DestroyNow(SceneObject& root) {
  if (root.destroyed_) return;
  // Collect the subtree first, parents before children; hooks may change the tree. The list is
  // one of the world's, one per nesting depth (a destroy hook may destroy again), so a steady
  // stream of short-lived objects allocates no list.
  if (destroyDepth_ == destroyLists_.size()) destroyLists_.push_back(std::make_unique<std::vector<SceneObject*>>());
  std::vector<SceneObject*>& subtree = *destroyLists_[destroyDepth_++];
  subtree.clear();
  subtree.push_back(&root);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (SceneObject* c : subtree[i]->children_)
      if (!c->destroyed_) subtree.push_back(c);
  for (SceneObject* o : subtree) o->destroyed_ = true;
  for (SceneObject* o : subtree)
    for (auto& c : o->components_) DisableIfNotified(*c);
  for (SceneObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      scheduler_.StopAll(c);
      scheduler_.CancelInvoke(c);
      c.destroyed_ = true;
      if (c.awake_) c.OnDestroy();
      c.MarkDead();
    }
  for (SceneObject* o : subtree) {
    o->activeInHierarchy_ = false;
    o->MarkDead();
  }
  DetachFromParent(root);
  graveyardDirty_ = true;
  subtree.clear();
  --destroyDepth_;
}

void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object || object->destroyed_) return;
  if (object->parent_) {
    log_.Warning("only root objects outlive scene loads; '" + object->name() + "' is detached");
    object->SetParent(nullptr, true);
  }
  std::vector<SceneObject*> stack{object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->sceneId_ = kPersistentSceneId;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
}

SceneObject* World::FindObject(std::string_view name) const {
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->destroyed_) continue;
    if (o->name_ == name) return o;
    stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
  }
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->destroyed_) continue;
    if (o->tag_ == tag) return o;
    stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
  }
  return nullptr;
}

// ---- systems ----

int detail::NextServiceId() {
  static std::atomic<int> next{0};
  return next++;
}

void World::AddToFrame(WorldSystem* system) {
  if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveFromFrame(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- scenes ----

bool World::HasScene(std::string_view name) const { return loader_ && loader_->HasScene(name); }

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log_.Error("no scene named '" + std::string(name) + "'");
    return;
  }
  pendingScene_ = std::string(name);
}

void World::LoadScene(int buildIndex) {
  if (!loader_ || buildIndex < 0 || buildIndex >= static_cast<int>(loader_->BuildScenes().size())) {
    log_.Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = loader_->BuildScenes()[static_cast<size_t>(buildIndex)];
}

int World::sceneBuildIndex() const {
  if (!loader_) return -1;
  const auto& scenes = loader_->BuildScenes();
  auto it = std::find(scenes.begin(), scenes.end(), sceneName_);
  return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

void World::UnloadScene() {
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (r->sceneId_ != kPersistentSceneId) doomed.push_back(r);
  for (SceneObject* r : doomed) DestroyNow(*r);
  FlushDestroyed();
  for (WorldSystem* s : systems_) s->OnSceneUnloaded(*this);
  ++sceneId_;
}

bool World::LoadSceneNow(std::string_view name, std::string* error) {
  std::string message;
  if (!loader_ || !loader_->HasScene(name)) {
    message = "no scene named '" + std::string(name) + "'";
    if (error) *error = message;
    return false;
  }
  pendingScene_.clear();
  UnloadScene();
  sceneName_ = std::string(name);
  if (!loader_->Load(*this, name, message)) {
    if (error) *error = message;
    log_.Error(message);
    return false;
  }
  return true;
}

// ---- the frame ----

void World::MergePending() {
  if (pending_.empty()) return;
  // The keys are unique (serials are), so placing the new components in one pass from the back
  // gives the same order as inserting them one at a time, with every old entry moved at most once
  // (a scene load brings hundreds) and only a binary search of keys per new one.
  auto before = [](const Component* a, const Component* b) {
    return std::pair(a->order_, a->serial_) < std::pair(b->order_, b->serial_);
  };
  std::erase_if(pending_, [](const Component* c) { return c->destroyed_; });
  std::sort(pending_.begin(), pending_.end(), before);
  auto end = components_.end() - components_.begin();  // of the entries not yet moved
  components_.resize(components_.size() + pending_.size());
  for (size_t j = pending_.size(); j-- > 0;) {
    const auto at = std::upper_bound(components_.begin(), components_.begin() + end, pending_[j], before);
    const auto shift = static_cast<std::ptrdiff_t>(j + 1);
    std::move_backward(at, components_.begin() + end, components_.begin() + end + shift);
    *(at + shift - 1) = pending_[j];
    end = at - components_.begin();
  }
  pending_.clear();
  // The hook lists hold started components only, and these have not started: they join the lists
  // when they do (RunStarts).
}

void World::RebuildHookLists() {
  // Only started components can run a hook, and a component starts only in RunStarts, so the
  // lists leave out the ones that have not started (whole panels of inactive buttons) and the
  // phases do not visit them every frame; the order is that of components_ all the same.
  for (int h = 0; h < 3; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    list.clear();
    for (Component* c : components_)
      if (c->started_ && (c->hooks_ & kHookOfList[h])) list.push_back(c);
  }
}

template <typename Fn>
void World::ForEachRunnable(int hookList, Fn&& fn) {
  // components_ does not change during a phase: new components wait in pending_, destroyed ones
  // stay (flagged) until the end of the frame.
  const std::vector<Component*>& list = hookLists_[hookList];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabledNotified_ && !c->destroyed_) fn(*c);
  }
}

void World::RunStarts() {
  if (!pending_.empty()) startsWaiting_ = true;
  MergePending();
  // Only an OnEnable of a component not yet started can give this pass something to do; one that
  // happens during the pass is seen by it (later in the list) or by the next frame's.
  if (!startsWaiting_) return;
  startsWaiting_ = false;
  bool anyStarted = false;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->enabledNotified_ && !c->destroyed_) {
      c->started_ = true;
      anyStarted = true;
      c->Start();
    }
  }
  // No phase is running here, so the lists may change: the next ones (updates) see the new starts.
  if (anyStarted) RebuildHookLists();
}

void World::RunFixedStep() {
  time_.inFixedStep_ = true;
  ForEachRunnable(kHookListFixedUpdate, [](Component& c) { c.FixedUpdate(); });
  for (WorldSystem* s : systems_) s->OnPhysicsStep(*this, time_.fixedDeltaTime_);
  time_.inFixedStep_ = false;
}

void World::FixedStepOnly() {
  const double step = time_.fixedDeltaTime_;
  time_.unscaledTime_ += step;
  time_.time_ += step * time_.timeScale_;
  time_.fixedTime_ += step;
  RunFixedStep();
}

void World::Frame(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  time_.unscaledDeltaTime_ = realSeconds;
  time_.unscaledTime_ += realSeconds;
  time_.deltaTime_ = std::min(realSeconds, static_cast<double>(time_.maximumDeltaTime_)) * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  ++time_.frameCount_;

  for (WorldSystem* s : systems_) s->OnInput(*this);

  const double step = time_.fixedDeltaTime_;
  int steps = 0;
  while (time_.fixedTime_ + step <= time_.time_ + 1e-9) {
    if (steps == kMaxFixedStepsPerFrame) {
      time_.fixedTime_ = time_.time_;  // drop the backlog
      break;
    }
    time_.fixedTime_ += step;
    RunFixedStep();
    ++steps;
  }

  RunStarts();
  ForEachRunnable(kHookListUpdate, [](Component& c) { c.Update(); });
  scheduler_.RunDue();
  for (WorldSystem* s : systems_) s->OnTweens(*this);
  for (WorldSystem* s : systems_) s->OnAnimation(*this);
  ForEachRunnable(kHookListLateUpdate, [](Component& c) { c.LateUpdate(); });
  for (WorldSystem* s : systems_) s->OnRender(*this);

  FlushDestroyed();
  if (!pendingScene_.empty()) {
    std::string next;
    next.swap(pendingScene_);
    LoadSceneNow(next);
  }
}

void World::FlushDestroyed() {
  // Destroy hooks may queue more destruction; finish it all within this frame.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    // The queues trade buffers with the world's flush lists, so neither is ever given up: a
    // steady stream of destruction allocates nothing.
    flushObjects_.clear();
    flushObjects_.swap(destroyQueue_);
    for (SceneObject* o : flushObjects_) DestroyNow(*o);
    flushComponents_.clear();
    flushComponents_.swap(componentDestroyQueue_);
    for (Component* c : flushComponents_) DestroyComponentNow(*c);
  }
  if (!graveyardDirty_) return;
  graveyardDirty_ = false;
  scheduler_.Sweep();
  auto gone = [](const Component* c) { return c->destroyed_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
  for (auto& list : hookLists_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
  batch_.erase(std::remove_if(batch_.begin(), batch_.end(), gone), batch_.end());
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& list = o->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->destroyed_; }), list.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
}

}  // namespace bv

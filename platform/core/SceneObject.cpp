/*
 * Keeps the object tree, each object's effective active state and its component list. SetActive
 * and SetParent both end in RefreshActive, which combines an object's own flag with its parent's
 * state and passes the result down, telling the world about each change. Roots are listed by the
 * world, so reparenting goes through it to detach an object or add it as a root.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace bv {

SceneObject::SceneObject(World& world, std::string name, int sceneId)
    : world_(world), name_(std::move(name)), sceneId_(sceneId), transform_(*this) {}

SceneObject::~SceneObject() {
  components_.clear();
  MarkDead();
}

bool SceneObject::IsGone(const Component& c) { return c.destroyed_; }

void SceneObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // The world hears of a parent before its children. The recursion reads activeInHierarchy_ again,
  // so a hook that switches this object back passes the later state down.
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    world_.NotifyActiveChanged(*this, now);
  }
  // Copy: an enable hook may reparent objects under us.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  BV_ASSERT(parent != this && !(parent && parent->IsDescendantOf(*this)), "an object cannot move under itself");
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Read before detaching, because world values are derived from the parent chain about to change.
  Vector3 pos = transform_.position();
  Quaternion rot = transform_.rotation();
  Vector3 scale = transform_.lossyScale();
  world_.DetachFromParentForReparent(*this);
  parent_ = parent;
  transform_.Counted();  // the world values now come from another chain
  if (parent) {
    parent->children_.push_back(this);
    if (sceneId_ != parent->sceneId_) {
      // A child lives and dies with its parent's scene.
      std::vector<SceneObject*> stack{this};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->sceneId_ = parent->sceneId_;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
      }
    }
  } else {
    world_.AddRoot(*this);
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3; under a zero scale no local value can
    // restore it, so 6 is kept.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  // Last, so enable and disable hooks see the new parent and the final transform.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_.roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    // For "a/b" this takes "a", then "b". An empty path returns this object. Only the first live
    // child with a matching name is followed, so a same-named sibling's subtree is not searched.
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.create || destroyed_) return nullptr;
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  // The component needs its object, and its place in components_, before the world is told about
  // it.
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_.OnComponentAdded(*raw);
  return raw;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->type().IsA(type)) return c.get();
  return nullptr;
}

}  // namespace bv

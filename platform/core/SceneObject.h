#pragma once
// A scene object: a node of a scene tree with a transform, an active flag and components.
// Made and destroyed through its World; never owned by game code.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/Liveness.h"
#include "platform/core/Transform.h"

namespace bv {

class Component;
class World;
struct TypeInfo;

class SceneObject final : public Living {
 public:
  SceneObject(World& world, std::string name, int sceneId);
  ~SceneObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    if (transform_.watcher_) transform_.TellWatcher();  // what a watcher derived may depend on the layer
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Enables or disables every component under it whose state changes; deactivation stops the
  // routines of those components.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // worldPositionStays keeps the world position, rotation and scale; otherwise the local values stay.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  // "a/b/c" below this object; nullptr when absent.
  SceneObject* Find(std::string_view path) const;
  bool IsDescendantOf(const SceneObject& other) const;

  int sceneId() const { return sceneId_; }
  bool destroyed() const { return destroyed_; }

  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(*c)) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  static bool IsGone(const Component& c);
  void RefreshActive(bool parentActive);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  int sceneId_;
  uint64_t serial_ = 0;  // creation order
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* c : children_)
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
  for (SceneObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace bv

#pragma once
// A component that owns one pool of reusable T components, each on a scene object of its own,
// and lets a subclass decide how one is made, handed out, taken back and destroyed. The template
// is a prefab whose root carries a T; copies are made only when no idle one is left.
//
// Abstract on purpose (it has no type entry of its own): concrete poolers register themselves.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/pool/InvalidOperationError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/PrefabRef.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/pool/Pool.h"

namespace bv {

template <typename T>
class ObjectPoolerBase : public Component {
  // Idle objects are held by Ref: one destroyed behind the pool's back (its scene went while the
  // pooler lives on) reads as absent and is skipped instead of followed.
  using PoolType = ::bv::Pool<Ref<T>>;

 public:
  // Replaces any earlier pool; that pool's idle objects stay in the scene, hidden. Throws
  // std::invalid_argument when max is 0 or less, and then leaves the earlier pool in place.
  void InitPool(PrefabRef prefab, int initial = 10, int max = 20, bool collectionChecks = false) {
    typename PoolType::Hooks hooks;
    hooks.create = [this] { return Ref<T>(CreateSetup()); };
    hooks.onTake = [this](Ref<T> obj) {
      if (T* t = obj.get()) GetSetup(t);
    };
    hooks.onReturn = [this](Ref<T> obj) {
      if (T* t = obj.get()) ReleaseSetup(t);
    };
    hooks.onDestroy = [this](Ref<T> obj) {
      if (T* t = obj.get()) DestroySetup(t);
    };
    auto pool = std::make_unique<PoolType>(std::move(hooks), collectionChecks, initial, max);
    _prefab = std::move(prefab);
    _pool = std::move(pool);
  }

  // nullptr only when a new copy had to be made and could not be (the cause is logged).
  T* Get() {
    PoolType& pool = Pool();
    for (;;) {
      const int idleBefore = pool.countInactive();
      Ref<T> obj = pool.Take();
      if (obj || idleBefore == 0) return obj.get();
    }
  }

  // With collection checks on, a second return of an idle object is logged and ignored.
  void Release(T* obj) {
    PoolType& pool = Pool();
    if (!obj) return;
    try {
      pool.Return(Ref<T>(obj));
    } catch (const std::logic_error& e) {
      log().Error(type().name + " on '" + object().name() + "': " + e.what() + " ('" + obj->object().name() + "')");
    }
  }

 protected:
  // A copy of the template at the scene's top level, or nullptr (logged) when there is none.
  virtual T* CreateSetup() { return InstantiatePrefab(); }
  virtual void GetSetup(T* obj) { obj->object().SetActive(true); }
  virtual void ReleaseSetup(T* obj) { obj->object().SetActive(false); }
  virtual void DestroySetup(T* obj) { world().Destroy(&obj->object()); }

  const PrefabRef& prefab() const { return _prefab; }

  T* InstantiatePrefab() {
    const std::string where = type().name + " on '" + object().name() + "'";
    if (!_prefab) {
      log().Error(where + ": no prefab to copy");
      return nullptr;
    }
    auto* content = world().template Service<ContentLibrary>();
    if (!content) {
      log().Error(where + ": no content library to copy " + _prefab.path() + " with");
      return nullptr;
    }
    std::string error;
    SceneObject* copy = content->Instantiate(world(), _prefab, nullptr, std::nullopt, &error);
    if (!copy) return nullptr;  // the library has logged why
    T* t = copy->GetComponent<T>();
    if (!t) {
      log().Error(where + ": " + _prefab.path() + " has no " + T::StaticType().name + " on its root");
      world().DestroyImmediate(copy);
    }
    return t;
  }

  std::unique_ptr<PoolType> _pool;

 private:
  PoolType& Pool() {
    if (!_pool) throw InvalidOperationError("You need to call InitPool before using it.");
    return *_pool;
  }

  PrefabRef _prefab;
};

}  // namespace bv

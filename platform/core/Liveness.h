#pragma once
// Liveness of runtime objects. Every scene object and component takes a slot when it is made and
// bumps the slot's generation when it is destroyed, so a Ref taken earlier reads as absent instead
// of dangling (the same idea as generational entity ids). Main thread only.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace bv {

struct LifeId {
  uint32_t slot = 0;  // 0 is never handed out
  uint32_t generation = 0;
};

class Liveness {
 public:
  static LifeId Acquire();
  static void Release(LifeId id);  // the id and every copy of it read as dead from now on
  static bool IsAlive(LifeId id) {
    auto& g = Generations();
    return id.slot != 0 && id.slot < g.size() && g[id.slot] == id.generation;
  }

 private:
  // Inline: every Ref read asks, so the call must cost no more than the guard's load. A local
  // static, so objects made during static initialisation find it ready.
  static std::vector<uint32_t>& Generations() {
    static std::vector<uint32_t> generations(1, 0);
    return generations;
  }
  static std::vector<uint32_t>& FreeSlots();
};

// Something that can be referred to by a Ref: scene objects and components.
class Living {
 public:
  Living() : life_(Liveness::Acquire()) {}
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  virtual ~Living() { MarkDead(); }
  LifeId lifeId() const { return life_; }
  bool IsAlive() const { return Liveness::IsAlive(life_); }

 protected:
  void MarkDead() {
    if (Liveness::IsAlive(life_)) Liveness::Release(life_);
  }

 private:
  LifeId life_;
};

// A handle that tests liveness. Absent when empty, destroyed, or gone with an unloaded scene.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? p->lifeId() : LifeId{}) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return Liveness::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  LifeId id_{};
};

}  // namespace bv

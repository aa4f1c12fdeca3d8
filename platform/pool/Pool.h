#pragma once
// A generic pool of reusable objects: idle objects are kept in a list and handed out last in,
// first out; the owner supplies the hooks that make, take, return and destroy an object.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/core/Assert.h"

namespace bv {

template <typename T>
class Pool {
 public:
  struct Hooks {
    std::function<T()> create;
    std::function<void(T)> onTake;
    std::function<void(T)> onReturn;
    std::function<void(T)> onDestroy;
  };

  // Throws std::invalid_argument when maxSize is 0 or less. initialCapacity only reserves room.
  // The create hook is required; the other three may be empty.
  Pool(Hooks hooks, bool collectionCheck, int initialCapacity, int maxSize)
      : hooks_(std::move(hooks)), collectionCheck_(collectionCheck), maxSize_(maxSize) {
    BV_ASSERT(hooks_.create, "a pool needs a create hook");
    if (maxSize <= 0) throw std::invalid_argument("the maximum size of a pool must be greater than 0");
    idle_.reserve(static_cast<size_t>(std::clamp(initialCapacity, 0, maxSize)));
  }

  T Take() {
    T obj;
    if (!idle_.empty()) {
      obj = idle_.back();
      idle_.pop_back();
    } else {
      obj = hooks_.create ? hooks_.create() : T{};
      ++countAll_;
    }
    if (hooks_.onTake) hooks_.onTake(obj);
    return obj;
  }

  // With the check on, returning an object that is already idle throws std::logic_error.
  void Return(T obj) {
    if (collectionCheck_ && std::find(idle_.begin(), idle_.end(), obj) != idle_.end())
      throw std::logic_error("trying to return an object that is already in the pool");
    if (hooks_.onReturn) hooks_.onReturn(obj);
    if (static_cast<int>(idle_.size()) < maxSize_) {
      idle_.push_back(obj);
    } else {
      if (hooks_.onDestroy) hooks_.onDestroy(obj);
      --countAll_;
    }
  }

  // Destroys every idle object.
  void Clear() {
    for (T obj : idle_)
      if (hooks_.onDestroy) hooks_.onDestroy(obj);
    countAll_ -= static_cast<int>(idle_.size());
    idle_.clear();
  }

  int countInactive() const { return static_cast<int>(idle_.size()); }
  int countAll() const { return countAll_; }
  int countActive() const { return countAll_ - countInactive(); }

 private:
  Hooks hooks_;
  bool collectionCheck_;
  int maxSize_;
  int countAll_ = 0;
  std::vector<T> idle_;
};

}  // namespace bv

#pragma once
// Resumable routines on C++20 coroutines.
//
//   bv::Routine Blink(SceneObject& o) {
//     o.SetActive(false);
//     co_await bv::WaitSeconds(0.2f);      // scaled game time: stops while the time scale is 0
//     co_await bv::WaitRealSeconds(0.5f);  // real time
//     co_await bv::NextFrame();
//     co_await OtherRoutine();             // runs a nested routine to its end
//     o.SetActive(true);
//   }
//   component.StartRoutine(Blink(obj));
//
// A routine does nothing until started. Started, it runs at once up to its first wait; every wait
// lasts at least until the next frame. It belongs to the component that started it and ends, its
// frame destroyed, when that component is destroyed or its object becomes inactive in the scene.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace bv {

struct RoutineState;

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;         // the scheduler entry driving this chain
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a small per-thread cache of freed frames of the same size class, so the
    // routines a level starts over and over (an arrow's impact, a pickup's effect) allocate only
    // the first few times.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it nested; the awaiting routine resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    return SuspendInto(parent.promise().state, parent);
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  std::coroutine_handle<> SuspendInto(RoutineState* state, std::coroutine_handle<> parent) noexcept;
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a routine waits for. Owned by the scheduler; one per started routine chain.
class Scheduler;
struct RoutineState {
  Scheduler* scheduler = nullptr;
  std::coroutine_handle<> current;  // innermost running coroutine of the chain
  Routine::Handle root;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;      // scaled or real clock, per wait kind
  int64_t waitFrame = 0;  // the frame in which the wait began
  bool finished = false;
  bool failed = false;
};

struct WaitAwaiterBase {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void Arm(RoutineState* state) const noexcept;
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept {
    Arm(h.promise().state);
  }
};

inline WaitAwaiterBase WaitSeconds(float seconds) { return {WaitKind::ScaledSeconds, seconds}; }
inline WaitAwaiterBase WaitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
inline WaitAwaiterBase NextFrame() { return {WaitKind::NextFrame, 0}; }

// Identifies a started routine, for StopRoutine. Stale ids are ignored.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace bv

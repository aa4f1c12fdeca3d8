/*
 * Drives resumable routines and delayed component operations against the game clocks. Start wires
 * a routine's promise to an Entry and runs it; when it waits, Arm records in that entry's state
 * how long, and RunDue later resumes the innermost coroutine through Resume. Nested routines share
 * their root's state and pass control among themselves by returning handles, without going back to
 * the scheduler. Stopping and cancelling only set flags; Sweep, at the end of RunDue, destroys
 * frames and drops records, but leaves frames alone while a routine is running.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace bv {

// Held by unique_ptr because promises keep a pointer to state, which must not move when entries_
// grows. owner is checked before a due resume; key is only compared, so StopAll can match without
// going through owner.
struct Scheduler::Entry {
  RoutineState state;
  Ref<Component> owner;
  const Component* key = nullptr;
  uint64_t id = 0;
  bool stopped = false;
  bool running = false;
};

// ---- coroutine plumbing ----

namespace {
// Freed routine frames by size class (64-byte steps up to 1 KiB), a few of each kept per thread.
// Under the address sanitizer every frame goes to the system, so a use after free is still seen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameStep = 64, kFrameClasses = 16, kFramesKept = 32, kFramesPerRefill = 4;
struct FreeFrame {
  FreeFrame* next;
};
struct FrameCache {
  FreeFrame* lists[kFrameClasses] = {};
  std::size_t counts[kFrameClasses] = {};
  ~FrameCache() {
    for (FreeFrame* f : lists)
      while (f) ::operator delete(std::exchange(f, f->next));
  }
};
thread_local FrameCache frameCache;
// Rounds up: 65 bytes give class 2, 1024 give 16, and 1025 give 17, past the last list, so that
// frame comes from the system.
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (!kPoolFrames || c == 0 || c > kFrameClasses) return ::operator new(size);
  if (!frameCache.lists[c - 1]) {
    // An empty class gets a few frames at once, for the same reason as the scheduler's entries:
    // the first overlap of two short routines should not be the one that allocates mid-level.
    for (std::size_t i = 0; i < kFramesPerRefill; ++i) {
      auto* spare = static_cast<FreeFrame*>(::operator new(c* kFrameStep));
      spare->next = frameCache.lists[c - 1];
      frameCache.lists[c - 1] = spare;
      ++frameCache.counts[c - 1];
    }
  }
  FreeFrame* f = frameCache.lists[c - 1];
  frameCache.lists[c - 1] = f->next;
  --frameCache.counts[c - 1];
  return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  if (!kPoolFrames || c == 0 || c > kFrameClasses || frameCache.counts[c - 1] >= kFramesKept) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = frameCache.lists[c - 1];
  frameCache.lists[c - 1] = f;
  ++frameCache.counts[c - 1];
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  RoutineState* s = p.state;
  // A nested routine hands control straight back to its awaiter. After an exception the awaiter is
  // not resumed: the whole chain counts as finished and Sweep destroys it.
  if (p.continuation && s && !s->failed) {
    s->current = p.continuation;
    return p.continuation;
  }
  if (s) s->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  if (!state) return;
  state->failed = true;
  if (state->scheduler) {
    try {
      throw;
    } catch (const std::exception& e) {
      state->scheduler->log().Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
      state->scheduler->log().Error("routine ended by an exception");
    }
  }
}

// The child takes over the chain's state and becomes current, so waits inside it are recorded
// there and the next resume goes to it, not to the parent. Returning its handle starts it at once.
std::coroutine_handle<> Routine::SuspendInto(RoutineState* state, std::coroutine_handle<> parent) noexcept {
  auto& p = handle_.promise();
  p.state = state;
  p.continuation = parent;
  if (state) state->current = handle_;
  return handle_;
}

// WaitSeconds(0.2f) armed at scaled time 10 wakes at about 10.2, and waitFrame keeps even a zero
// or negative wait from ending in the same frame.
void WaitAwaiterBase::Arm(RoutineState* state) const noexcept {
  if (!state || !state->scheduler) return;
  const Time& t = state->scheduler->time();
  state->wait = kind;
  state->waitFrame = t.frameCount();
  switch (kind) {
    case WaitKind::ScaledSeconds:
      state->wakeAt = t.timePrecise() + seconds;
      break;
    case WaitKind::RealSeconds:
      state->wakeAt = t.unscaledTimePrecise() + seconds;
      break;
    default:
      state->wakeAt = 0;
      break;
  }
}

// ---- scheduler ----

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {
  entries_.reserve(64);
  spareEntries_.reserve(kSpareEntries);
  calls_.reserve(64);
}

Scheduler::~Scheduler() { Clear(); }

RoutineId Scheduler::Start(Component& owner, Routine routine) {
  BV_ASSERT(routine.valid(), "starting an empty routine (one already started or moved from)");
  if (!routine.valid() || routine.done()) return {};
  // Out of spares: make a few at once, so routines that overlap now and then (two arrows striking
  // within a tenth of a second) find a spare the next time instead of allocating mid-level.
  if (spareEntries_.empty())
    for (size_t i = 0; i < kEntriesPerRefill; ++i) spareEntries_.push_back(std::make_unique<Entry>());
  std::unique_ptr<Entry> entry = std::move(spareEntries_.back());
  spareEntries_.pop_back();
  *entry = Entry{};
  Entry& e = *entry;
  e.owner = &owner;
  e.key = &owner;
  e.id = nextId_++;
  e.state.scheduler = this;
  e.state.root = routine.release();
  // Must be set before the first resume: waits and nested routines find the chain's state through
  // the promise.
  e.state.root.promise().state = &e.state;
  e.state.current = e.state.root;
  entries_.push_back(std::move(entry));
  // Already in entries_, so the routine can be stopped by owner during its first part. e stays
  // valid if that part starts others, since the vector moves only pointers.
  Resume(e);
  return {e.id};
}

void Scheduler::Resume(Entry& e) {
  e.state.wait = WaitKind::None;
  e.running = true;
  // A depth, not a flag, since a routine may start another while it runs; Sweep destroys frames
  // only at zero.
  ++running_;
  e.state.current.resume();
  --running_;
  e.running = false;
}

bool Scheduler::Due(const Entry& e) const {
  if (time_.frameCount() <= e.state.waitFrame) return false;
  switch (e.state.wait) {
    case WaitKind::ScaledSeconds:
      return time_.timePrecise() >= e.state.wakeAt;
    case WaitKind::RealSeconds:
      return time_.unscaledTimePrecise() >= e.state.wakeAt;
    default:
      return true;
  }
}

// Marks only, as the routine may be stopping itself; its frame must outlive the code now running
// in it.
void Scheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id.value) e->stopped = true;
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e->key == &owner) e->stopped = true;
}

bool Scheduler::IsRunning(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id.value) return !e->stopped && !e->state.finished;
  return false;
}

void Scheduler::Invoke(Component& owner, const OperationInfo& op, float delay, float repeatRate) {
  Call c;
  c.owner = &owner;
  c.key = &owner;
  c.op = &op;
  c.due = time_.timePrecise() + std::max(0.f, delay);
  c.rate = repeatRate;
  calls_.push_back(c);
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view operation) {
  for (auto& c : calls_)
    if (c.key == &owner && (operation.empty() || c.op->name == operation)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.key == &owner && (operation.empty() || c.op->name == operation)) return true;
  return false;
}

void Scheduler::RunDue() {
  // Entries started during this pass ran their first part already and wait at least a frame.
  const size_t routines = entries_.size();
  for (size_t i = 0; i < routines; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.state.finished || e.running) continue;
    if (!e.owner) {
      e.stopped = true;
      continue;
    }
    if (Due(e)) Resume(e);
  }
  const size_t calls = calls_.size();
  for (size_t i = 0; i < calls; ++i) {
    if (calls_[i].cancelled) continue;
    if (!calls_[i].owner) {
      calls_[i].cancelled = true;
      continue;
    }
    if (time_.timePrecise() < calls_[i].due) continue;
    Component* owner = calls_[i].owner.get();
    const OperationInfo* op = calls_[i].op;
    // Settled before the call. The next time counts from the due time, not from now, so repeats
    // don't drift: due 1.0 with rate 0.5, run at 1.1, is next due at 1.5.
    if (calls_[i].rate >= 0) {
      // A zero rate would fire forever; repeat once a frame at most.
      calls_[i].due += std::max(calls_[i].rate, 1e-4f);
    } else {
      calls_[i].cancelled = true;
    }
    op->call(*owner);  // may add calls: calls_[i] is not touched after this
  }
  Sweep();
}

void Scheduler::Sweep() {
  if (running_ == 0) {
    for (auto& e : entries_) {
      if ((e->stopped || e->state.finished) && e->state.root) {
        e->state.root.destroy();
        e->state.root = {};
      }
      // Without a root the entry is reusable, since Start resets it. A moved entry leaves null
      // behind; with the spares full it stays, and the erase below drops both kinds.
      if (!e->state.root && spareEntries_.size() < kSpareEntries) spareEntries_.push_back(std::move(e));
    }
    std::erase_if(entries_, [](const auto& e) { return !e || !e->state.root; });
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void Scheduler::Clear() {
  // If a routine is running now, its frame survives this sweep, still marked stopped, for a later
  // one to destroy.
  for (auto& e : entries_) e->stopped = true;
  Sweep();
  calls_.clear();
}

size_t Scheduler::routineCount() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (!e->stopped && !e->state.finished) ++n;
  return n;
}

size_t Scheduler::invokeCount() const {
  size_t n = 0;
  for (auto& c : calls_)
    if (!c.cancelled) ++n;
  return n;
}

}  // namespace bv

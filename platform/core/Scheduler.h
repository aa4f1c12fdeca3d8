#pragma once
// Runs the routines and delayed calls of one world. Both belong to the component that started
// them: they end when it is destroyed, and routines also end when its object becomes inactive.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"

namespace bv {

class Component;
class Log;
class Time;
struct OperationInfo;

class Scheduler {
 public:
  Scheduler(const Time& time, Log& log);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;

  void Invoke(Component& owner, const OperationInfo& op, float delay, float repeatRate);
  void CancelInvoke(const Component& owner, std::string_view operation = {});  // empty: every one
  bool IsInvoking(const Component& owner, std::string_view operation = {}) const;

  // Resumes the routines whose waits are over, then makes the delayed calls that are due.
  void RunDue();
  // Destroys the frames of ended and stopped routines.
  void Sweep();
  void Clear();

  size_t routineCount() const;
  size_t invokeCount() const;
  const Time& time() const { return time_; }
  Log& log() const { return log_; }

 private:
  struct Entry;
  struct Call {
    Ref<Component> owner;
    const Component* key = nullptr;
    const OperationInfo* op = nullptr;
    double due = 0;
    float rate = -1;  // < 0: once
    bool cancelled = false;
  };
  void Resume(Entry& e);
  bool Due(const Entry& e) const;

  const Time& time_;
  Log& log_;
  std::vector<std::unique_ptr<Entry>> entries_;
  // Entries of ended routines kept for the next Start, so starting a routine allocates no entry.
  std::vector<std::unique_ptr<Entry>> spareEntries_;
  static constexpr size_t kSpareEntries = 64, kEntriesPerRefill = 4;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
  int running_ = 0;  // depth of routines being resumed right now
};

}  // namespace bv

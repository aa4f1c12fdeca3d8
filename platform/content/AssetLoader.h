#pragma once
// Loads and parses JSON assets on a worker thread and delivers each completion on the main thread,
// in request order, in the input phase of a later frame (OnInput). A missing or malformed file is a
// failed load with a message, never a crash.
//
// Lifetime: a completion whose owner component is gone by then (destroyed, its scene unloaded, its
// world destroyed) is dropped without a call, so callbacks may capture their owner freely. Loads
// without an owner always complete: their callback must stay valid until then. Destroying the loader
// waits for the file being read and drops the rest; remove it from its world first (or destroy the
// world first).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/AssetHandle.h"
#include "platform/core/Liveness.h"
#include "platform/core/WorldSystem.h"

namespace bv {

class Component;
class DocumentMemo;

class AssetLoader : public WorldSystem {
 public:
  using Callback = std::function<void(AssetHandle&)>;
  // Reads a whole file on the worker; false with a message when it cannot. Tests pass their own.
  using FileReader = std::function<bool(const std::string& fullPath, std::string& text, std::string& error)>;

  explicit AssetLoader(std::string contentRoot, FileReader reader = {});
  ~AssetLoader() override;
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  // path is relative to the content root (absolute paths are taken as they are).
  std::shared_ptr<AssetHandle> Load(std::string path, Callback done, const Component* owner = nullptr);

  // Where the worker finds documents it parsed before (the content library's, which outlives the
  // loader): a file whose text is unchanged is not parsed again. Set it before the first load.
  void setMemo(DocumentMemo* memo) { memo_ = memo; }

  // Deterministic runs (headless, replays): every frame's input phase first waits for the loads
  // requested before it, so a completion always lands in the frame after its request.
  void setWaitForCompletion(bool wait) { waitForCompletion_ = wait; }
  bool waitForCompletion() const { return waitForCompletion_; }

  void OnInput(World& world) override;
  // Delivers the completions that are ready (or, with wait, every one requested so far).
  void Deliver(bool wait);
  size_t pendingCount() const { return waiting_.size(); }

 private:
  struct Job {
    uint64_t id = 0;
    std::string fullPath;
    bool ok = false;
    std::string error;
    DocumentMemo* memo = nullptr;
    std::shared_ptr<const nlohmann::json> document;
  };
  struct Waiting {
    uint64_t id;
    std::shared_ptr<AssetHandle> handle;
    Callback done;
    Ref<const Component> owner;
    bool owned;
  };
  void Run();
  // On the worker, outside the lock.
  void ReadAndParse(Job& job);

  std::string root_;
  FileReader reader_;
  DocumentMemo* memo_ = nullptr;
  bool waitForCompletion_ = false;
  uint64_t nextId_ = 1;
  std::vector<Waiting> waiting_;  // main thread only, request order

  std::mutex mutex_;
  std::condition_variable wake_;      // worker: work or stop
  std::condition_variable finished_;  // main thread: a job is done
  std::deque<std::unique_ptr<Job>> queue_;
  std::deque<std::unique_ptr<Job>> completed_;
  size_t inFlight_ = 0;  // queued or being read
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace bv

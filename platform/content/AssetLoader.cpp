/*
 * Reads and parses JSON files on one worker thread and hands the results over on the thread that
 * calls Deliver. Load files a job for the worker and a waiting entry under the same id; Deliver
 * pairs them up again, fills the handle and runs the callback. The mutex covers the queues, the
 * stop flag and the in-flight count, but not waiting_, so Load and Deliver must share a thread.
 */
#include "platform/content/AssetLoader.h"

#include <filesystem>

#include "platform/content/DocumentMemo.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Component.h"
#include "platform/core/ContentFiles.h"

namespace bv {

AssetLoader::AssetLoader(std::string contentRoot, FileReader reader)
    : root_(std::move(contentRoot)), reader_(std::move(reader)) {
  if (!reader_) reader_ = &JsonFile::ReadText;
}

AssetLoader::~AssetLoader() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between its check and its wait. A job being
    // read is finished first; queued ones are dropped without a callback.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<AssetHandle> AssetLoader::Load(std::string path, Callback done, const Component* owner) {
  auto handle = std::make_shared<AssetHandle>(path);
  auto job = std::make_unique<Job>();
  job->id = nextId_++;
  job->memo = memo_;
  std::filesystem::path p(path);
  // A relative path that leaves the content folder fails like a missing file, with why.
  if (p.is_absolute())
    job->fullPath = p.string();
  else if (!ContentFiles::Resolve(root_, path, job->fullPath, &job->error))
    job->fullPath.clear();
  // Whether there was an owner is stored apart from the reference, so that an owner since
  // destroyed can be told from none given.
  waiting_.push_back({job->id, handle, std::move(done), Ref<const Component>(owner), owner != nullptr});
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    ++inFlight_;
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_one();
  return handle;
}

void AssetLoader::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::unique_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while reading, so a slow file does not hold up Load or Deliver.
    lock.unlock();
    ReadAndParse(*job);
    lock.lock();
    completed_.push_back(std::move(job));
    // Lowered under the same lock that publishes the result, so a waiter that sees zero finds
    // every result in completed_.
    --inFlight_;
    finished_.notify_all();
  }
}

void AssetLoader::ReadAndParse(Job& job) {
  std::string text;
  // An empty path was refused in Load, which already set the error; it still passes through here,
  // so the failure is delivered like any other.
  if (job.fullPath.empty() || !reader_(job.fullPath, text, job.error)) return;
  if (job.memo) {
    job.document = job.memo->Parse(job.fullPath, std::move(text), job.error);
    job.ok = job.document != nullptr;
    return;
  }
  auto document = std::make_shared<nlohmann::json>();
  if (!JsonFile::Parse(text, *document, job.error)) return;
  job.document = std::move(document);
  job.ok = true;
}

void AssetLoader::OnInput(World&) { Deliver(waitForCompletion_); }

void AssetLoader::Deliver(bool wait) {
  if (waiting_.empty()) return;
  std::unique_lock lock(mutex_);
  if (wait) finished_.wait(lock, [this] { return inFlight_ == 0; });
  if (completed_.empty()) return;  // the common frame: nothing to hand over, nothing allocated
  std::deque<std::unique_ptr<Job>> ready;
  ready.swap(completed_);
  lock.unlock();
  // Take the due entries out first: a callback may start new loads.
  std::vector<std::pair<std::unique_ptr<Job>, Waiting>> due;
  due.reserve(ready.size());
  for (auto& job : ready) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
      if (it->id == job->id) {
        due.emplace_back(std::move(job), std::move(*it));
        waiting_.erase(it);
        break;
      }
  }
  for (auto& [job, w] : due) {
    AssetHandle& h = *w.handle;
    h.status_ = job->ok ? AssetStatus::Succeeded : AssetStatus::Failed;
    h.error_ = job->ok ? std::string() : h.path() + ": " + job->error;
    h.document_ = std::move(job->document);
    // The handle is filled in regardless; only the callback is skipped. Checking here also catches
    // an owner destroyed by an earlier callback of this batch.
    if (w.owned && !w.owner) continue;  // its owner went first
    if (w.done) w.done(h);
  }
}

}  // namespace bv

/*
 * Serves parsed controllers and clips from a cache keyed by resolved file path, parsing a file at
 * its first request. A request takes the lock, turns root and path into a key, and returns the
 * cached entry, or reads, parses and stores the file. Failures are stored too, as a null entry
 * with a message that later requests get back. The controller parser is handed a callback into
 * Clip, so the clips it loads land in the same cache.
 */
#include "platform/anim/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/JsonInput.h"

namespace bv {
namespace {

// The file a path names, also the cache key; ReadJson refuses one outside the content folder.
std::string FullPath(const std::string& root, const std::string& path) {
  std::string full;
  // A path that does not resolve still gets a key of its own, under which its failure is
  // remembered.
  return ContentFiles::Resolve(root, path, full) ? full : root + "/" + path;
}

// Resolves, reads and parses in that order, and the first step to fail sets error. Messages begin
// with the path as content wrote it, not the resolved one.
bool ReadJson(const std::string& root, const std::string& path, nlohmann::json& out, std::string& error) {
  if (path.empty()) {
    error = "(empty path): no file given";
    return false;
  }
  std::string full, why;
  if (!ContentFiles::Resolve(root, path, full, &why)) {
    error = path + ": " + why;
    return false;
  }
  std::string text;
  std::string message;
  switch (ContentFiles::Read(full, text, message)) {
    case ContentFiles::ReadResult::Missing:
      error = path + ": cannot read the file";
      return false;
    case ContentFiles::ReadResult::Refused:
      error = path + ": cannot read the file (" + message + ")";
      return false;
    case ContentFiles::ReadResult::Ok:
      break;
  }
  if (!JsonInput::Parse(text, out, message)) {
    error = path + ": malformed JSON: " + message;
    return false;
  }
  return true;
}

// A file that failed stays in the cache as null, its message beside it: read at most once a run.
template <typename T>
void Remember(std::map<std::string, std::shared_ptr<const T>>& cache, std::map<std::string, std::string>& failed,
              const std::string& key, const std::string& error) {
  cache.emplace(key, nullptr);
  failed[key] = error;
}

}  // namespace

// Call with mutex_ held, as it may insert into keys_. The reference stays valid through later
// inserts, since std::map does not move its elements.
const std::string& AnimationLibrary::Key(const std::string& contentRoot, const std::string& path) {
  auto& paths = keys_[contentRoot];
  auto it = paths.find(path);
  if (it == paths.end()) it = paths.emplace(path, FullPath(contentRoot, path)).first;
  return it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& contentRoot,
                                                                       const std::string& path, std::string& error) {
  // Held through reading and parsing, so a second thread asking for the same file waits and then
  // finds it in the cache.
  std::lock_guard lock(mutex_);
  const std::string key = Key(contentRoot, path);
  if (auto it = controllers_.find(key); it != controllers_.end()) {
    // Null here is a remembered failure, so its message is handed out again without reading the
    // file.
    if (!it->second) error = failedControllers_[key];
    return it->second;
  }
  nlohmann::json json;
  if (!ReadJson(contentRoot, path, json, error)) {
    Remember(controllers_, failedControllers_, key, error);
    return nullptr;
  }
  auto loadClip = [&](const std::string& clipPath, std::string& clipError) {
    return Clip(contentRoot, clipPath, clipError);
  };
  auto controller = AnimatorController::Parse(json, path, loadClip, error);
  if (controller)
    controllers_.emplace(key, controller);
  else
    Remember(controllers_, failedControllers_, key, error);
  return controller;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& contentRoot, const std::string& path,
                                                            std::string& error) {
  std::lock_guard lock(mutex_);
  const std::string key = Key(contentRoot, path);
  if (auto it = clips_.find(key); it != clips_.end()) {
    if (!it->second) error = failedClips_[key];
    return it->second;
  }
  nlohmann::json json;
  if (!ReadJson(contentRoot, path, json, error)) {
    Remember(clips_, failedClips_, key, error);
    return nullptr;
  }
  auto clip = AnimationClip::Parse(json, path, error);
  if (clip)
    clips_.emplace(key, clip);
  else
    Remember(clips_, failedClips_, key, error);
  return clip;
}

}  // namespace bv

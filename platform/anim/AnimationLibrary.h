#pragma once
// Loads controller and clip files under a content root, each file once: every Animator naming
// the same controller shares one parsed copy. A world service: the runtime owns one and provides
// it (world.Service<AnimationLibrary>()); the "controller" and "clip" settings load through it.
// Files do not change during a run, so entries are kept as long as the library.
// Failures are not cached: each binding reports them again. Safe to call from the content
// loader's worker thread.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace bv {

class AnimationClip;
class AnimatorController;

class AnimationLibrary {
 public:
  // path is relative to contentRoot. nullptr with error naming the file and place on failure.
  std::shared_ptr<const AnimatorController> Controller(const std::string& contentRoot, const std::string& path,
                                                       std::string& error);
  std::shared_ptr<const AnimationClip> Clip(const std::string& contentRoot, const std::string& path,
                                            std::string& error);

 private:
  // The cache key of a requested path: the file it resolves to, found once per request.
  const std::string& Key(const std::string& contentRoot, const std::string& path);

  std::recursive_mutex mutex_;  // a controller load loads its clip files inside
  // (root, path) as asked -> the file; resolving follows the path on disk, and a level asks for
  // the same clip once per coin.
  std::map<std::string, std::map<std::string, std::string>> keys_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  // A file that failed is kept as null with its message, so it is read at most once a run.
  std::map<std::string, std::string> failedControllers_, failedClips_;
};

}  // namespace bv

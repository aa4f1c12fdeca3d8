#pragma once
// Loads controller and clip files under a content root, each file once: every Animator naming
// the same controller shares one parsed copy. Files do not change during a run, so entries are
// kept until Clear (tests). Failures are not cached: each binding reports them again.
// Safe to call from the content loader's worker thread.
#include <memory>
#include <string>

namespace bv {

class AnimationClip;
class AnimatorController;

class AnimationLibrary {
 public:
  // path is relative to contentRoot. nullptr with error naming the file and place on failure.
  static std::shared_ptr<const AnimatorController> Controller(const std::string& contentRoot, const std::string& path,
                                                              std::string& error);
  static std::shared_ptr<const AnimationClip> Clip(const std::string& contentRoot, const std::string& path,
                                                   std::string& error);
  static void Clear();
};

}  // namespace bv

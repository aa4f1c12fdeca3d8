#pragma once
// What a clip's "sprite" curve drives. A sprite renderer implements it; the animator calls it on
// the first component of the target object that does, and only when the key changes.
#include <string>

namespace bv {

class AnimatableSprite {
 public:
  virtual ~AnimatableSprite() = default;
  // path: a sprite path under the content root, exactly as written in the clip.
  virtual void SetSpriteByPath(const std::string& path) = 0;
};

}  // namespace bv

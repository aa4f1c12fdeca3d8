#pragma once
// What a clip's "opacity" curve drives (0 transparent, 1 opaque). Sprite renderers and interface
// transparency groups implement it; the animator calls the first component of the target object
// that does. States that do not animate opacity hold it at 1.
namespace bv {

class AnimatableOpacity {
 public:
  virtual ~AnimatableOpacity() = default;
  virtual void SetOpacity(float opacity) = 0;
};

}  // namespace bv

#pragma once
// What an opacity tween needs of a component: sprite renderers, interface images and the like
// implement it next to their Component base. Tweener::FadeTo(object, ...) fades the first
// component of the object that implements it; FadeTo(fadeable, ...) picks one explicitly.
namespace bv {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;         // 0 transparent .. 1 opaque
  virtual void setAlpha(float alpha) = 0;  // the tween passes values clamped to [0, 1]
};

}  // namespace bv

#include "game/camera/Parallax.h"

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

BV_DEFINE_COMPONENT(Parallax)
void Parallax::Describe(TypeBuilder<Parallax>& t) {
  t.Field("_parallaxOrientation", &Parallax::_parallaxOrientation);
  t.Field("parallaxEffectX", &Parallax::parallaxEffectX);
  t.Field("parallaxEffectY", &Parallax::parallaxEffectY);
  t.Field("initialOffset", &Parallax::initialOffset);
  t.Field("length", &Parallax::length);
  t.Field("height", &Parallax::height);
  t.Field("startPosition", &Parallax::startPosition);
  t.Field("refVelocity", &Parallax::refVelocity);
  t.Field("dampTime", &Parallax::dampTime);
}

void Parallax::Start() {
  cam = Camera::main(world());
  startPosition = transform().position() + initialOffset;
  // A renderer with nothing to draw has no size to repeat by; keep the scene's values then.
  if (const SpriteRenderer* r = GetComponent<SpriteRenderer>(); r && (r->sprite || (r->size.x > 0 && r->size.y > 0))) {
    const Vector2 size = r->bounds().size();
    length = size.x;
    height = size.y;
  }
}

void Parallax::FixedUpdate() {
  const Camera* camera = cam.get();
  if (!camera) return;
  const bool both = _parallaxOrientation == ParallaxOrientation::Both;
  const bool alongX = both || _parallaxOrientation == ParallaxOrientation::CanMoveHorizontal;
  const bool alongY = both || _parallaxOrientation == ParallaxOrientation::CanMoveVertical;
  if (!alongX && !alongY) return;
  const Vector3 c = camera->transform().position();
  // While the transform and its parents are untouched since the last step looked, their world
  // position is what it was then, and a write of the place last written would store what the
  // transform already holds: a resting camera (the whole stretch after the finish) costs neither
  // the reads nor the writes through the parents.
  if (!seen_.stamp.Holds()) {
    Keep();
    seen_.written.reset();
  }
  if (!seen_.position) seen_.position = transform().position();
  Vector3 p = *seen_.position;
  if (alongX) p.x = FollowAxis(c.x, parallaxEffectX, length, startPosition.x);
  if (alongY) p.y = FollowAxis(c.y, parallaxEffectY, height, startPosition.y);
  if (seen_.written && BitEqual(p, *seen_.written)) return;
  transform().setPosition(p);
  // The write changed this transform alone: its parents held at the start of this step, so they
  // need no second walk.
  seen_.stamp.KeepOwn();
  seen_.position.reset();
  seen_.written = p;
}

// A transform's world position, and the local position a write of a world position stores, are
// functions of the transform and its parents alone.
void Parallax::Keep() {
  seen_.stamp.Keep(transform());  // a chain too deep to keep never holds: read and written each step
  seen_.position.reset();
}

// One axis: the layer moves with the camera by `effect`, and its start jumps a whole sprite
// (`span`) once the camera has left it that far behind, so the repeating art never runs out.
float Parallax::FollowAxis(float camera, float effect, float span, float& start) {
  const float position = start + camera * effect;
  const float travelled = camera * (1 - effect);
  if (travelled > start + span)
    start += span;
  else if (travelled < start - span)
    start -= span;
  return position;
}

}  // namespace bv

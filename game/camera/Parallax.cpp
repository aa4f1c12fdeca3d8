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
  switch (_parallaxOrientation) {
    case ParallaxOrientation::Both:
      HorizontalStep(*camera);
      VerticalStep(*camera);
      break;
    case ParallaxOrientation::CanMoveHorizontal:
      HorizontalStep(*camera);
      break;
    case ParallaxOrientation::CanMoveVertical:
      VerticalStep(*camera);
      break;
  }
}

void Parallax::HorizontalStep(const Camera& camera) {
  const float c = camera.transform().position().x;
  Vector3 p = transform().position();
  p.x = startPosition.x + c * parallaxEffectX;
  transform().setPosition(p);
  const float t = c * (1 - parallaxEffectX);
  if (t > startPosition.x + length)
    startPosition.x += length;
  else if (t < startPosition.x - length)
    startPosition.x -= length;
}

void Parallax::VerticalStep(const Camera& camera) {
  const float c = camera.transform().position().y;
  Vector3 p = transform().position();
  p.y = startPosition.y + c * parallaxEffectY;
  transform().setPosition(p);
  const float t = c * (1 - parallaxEffectY);
  if (t > startPosition.y + height)
    startPosition.y += height;
  else if (t < startPosition.y - height)
    startPosition.y -= height;
}

}  // namespace bv

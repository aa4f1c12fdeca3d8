/*
 * Converts between world units and screen pixels, and picks a world's main camera from one list
 * shared by all worlds. OnEnable and OnDisable maintain that list. Both point mappings and
 * ViewRect take their scale from pixelsPerUnit, so they stay consistent with one another.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace bv {
namespace {
// Enabled cameras of every world, in the order they were enabled. Main thread only, like the
// objects themselves.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

BV_DEFINE_COMPONENT(Camera)

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("backgroundColor", &Camera::backgroundColor);
}

// The list holds plain pointers, so a camera must leave it before it dies; a second removal does
// nothing.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
  auto& cameras = Enabled();
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
  auto& cameras = Enabled();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main(World& world) {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (&c->world() != &world || !c->isActiveAndEnabled()) continue;
    if (c->object().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::SetScreenSize(int width, int height) {
  // At least one pixel each way keeps aspect() and ScreenToWorldPoint from dividing by zero.
  pixelWidth_ = std::max(1, width);
  pixelHeight_ = std::max(1, height);
}

float Camera::pixelsPerUnit() const {
  // Zero, negative and NaN sizes all fail the comparison and take the floor.
  float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  return static_cast<float>(pixelHeight_) / (2.f * size);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 eye = transform().position();
  float k = pixelsPerUnit();
  // At 1280x720 and size 5 the scale is 72, so a point one unit right of and above the eye lands
  // on (712, 288).
  return {(world.x - eye.x) * k + pixelWidth_ * 0.5f, pixelHeight_ * 0.5f - (world.y - eye.y) * k, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 eye = transform().position();
  float k = pixelsPerUnit();
  return {eye.x + (screen.x - pixelWidth_ * 0.5f) / k, eye.y + (pixelHeight_ * 0.5f - screen.y) / k, eye.z + screen.z};
}

WorldRect Camera::ViewRect() const {
  Vector2 eye = transform().position().xy();
  float halfHeight = static_cast<float>(pixelHeight_) * 0.5f / pixelsPerUnit();
  Vector2 half{halfHeight * aspect(), halfHeight};
  return {eye - half, eye + half};
}

}  // namespace bv

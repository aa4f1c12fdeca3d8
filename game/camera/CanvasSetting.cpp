/*
 * Picks a scaling match from the screen's shape and hands it to the object's canvas scaler once,
 * in Start. ScreenSize supplies the pixels, RoundedAspect the shape and MatchFor the choice, while
 * the scaler is reached only through the ScalerAccess service.
 */
#include "game/camera/CanvasSetting.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace bv {

namespace {
// The drawing surface when the world draws to one; otherwise the size the main camera was given.
bool ScreenSize(World& world, int& width, int& height) {
  if (const Renderer* r = world.Service<Renderer>(); r && r->backend()) {
    width = r->backend()->width();
    height = r->backend()->height();
    return true;
  }
  if (const Camera* c = Camera::main(world)) {
    width = c->pixelWidth();
    height = c->pixelHeight();
    return true;
  }
  return false;
}
}  // namespace

BV_DEFINE_COMPONENT(CanvasSetting)
void CanvasSetting::Describe(TypeBuilder<CanvasSetting>&) {}

float CanvasSetting::RoundedAspect(int width, int height) {
  if (height <= 0) return 0;
  const float r = static_cast<float>(width) / static_cast<float>(height);
  return static_cast<float>(std::nearbyint(static_cast<double>(r) * 100.0) / 100.0);
}

// Rounding comes before the comparison: 696 by 1000 becomes 0.70 and gives 0, while 1080 by 1920
// becomes 0.56 and gives 0.5.
float CanvasSetting::MatchFor(int width, int height) { return RoundedAspect(width, height) >= 0.7f ? 0.f : 0.5f; }

void CanvasSetting::Start() {
  const ScalerAccess* access = world().Service<ScalerAccess>();
  MainCan = access && access->find ? access->find(object()) : nullptr;
  Component* scaler = MainCan.get();
  int width = 0, height = 0;
  // The scaler test must stay first: a scaler is found only through access, so passing it proves
  // access is not null.
  if (!scaler || !access->setMatch || !ScreenSize(world(), width, height) || height <= 0) return;
  access->setMatch(*scaler, MatchFor(width, height));
}

}  // namespace bv

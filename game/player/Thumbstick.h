#pragma once
// A virtual analogue stick on an interface layer whose coordinates are screen pixels. One finger
// steers it; the deflection is normalised per axis to [-1, 1] (a corner gives (±1, ±1)), passed
// through a per-axis dead zone and handed out by GetDirection. When the finger lifts, the
// direction is zero at once and the thumb graphic glides back to the centre.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"
#include "platform/input/PointerHandler.h"

namespace bv {

class SceneObject;

class Thumbstick : public Component, public PointerHandler {
  BV_COMPONENT(Thumbstick)

 public:
  static constexpr int kNoPointer = -999;

  // Settings.
  float smoothing = 5;          // largest step of GetDirection per call; speed factor of the glide back
  Ref<SceneObject> thumbImage;  // placed at absolute screen positions, depth 0
  float deadZone = 0.25f;
  // The stick's rectangle in pixels, centred on its position, until the interface toolkit's rect
  // supplies it. An axis of zero extent reads 0.
  Vector2 size{200, 200};

  // Run-time values.
  int pointerID = kNoPointer;
  Vector2 center;
  Vector2 direction;
  Vector2 smoothDirection;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool thumbImageMoving = false;

  void Awake() override;
  void Update() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  // Advances smoothDirection towards direction and returns it.
  Vector2 GetDirection();

  // The dead zone on one normalised axis: v × (|v| − deadZone) / (1 − deadZone) past it.
  static float ApplyDeadZone(float v, float deadZone);

 private:
  void ComputeInput(Vector2 p);
};

}  // namespace bv

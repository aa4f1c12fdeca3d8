#pragma once
// Chooses once, at start, how an interface canvas scales with the screen: tall phone screens
// (narrower than 0.7 wide per unit of height) scale halfway between width and height, all
// others by width alone.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class CanvasSetting : public Component {
  BV_COMPONENT(CanvasSetting)
 public:
  Ref<Component> MainCan;  // the canvas scaler on this object, taken at start

  // width / height to two decimals, an exact half to the even neighbour.
  static float RoundedAspect(int width, int height);
  // The scaler's width-or-height match for a screen: 0 (by width) or 0.5.
  static float MatchFor(int width, int height);

  // How the scaler is found and set: a world service (world.Provide(&access)) from whoever wires
  // the interface toolkit in. Without it, or without a scaler on the object, nothing changes.
  struct ScalerAccess {
    Component* (*find)(SceneObject& object) = nullptr;
    void (*setMatch)(Component& scaler, float match) = nullptr;
  };

  void Start() override;
};

}  // namespace bv

#pragma once
// The root of an interface tree, laid out in screen space. UiSystem lays out, routes pointers to
// and draws every enabled root canvas of its world (a canvas below another canvas is just part of
// that tree). Camera canvases (backdrops) draw before overlay canvases; within a mode, lower
// sortingOrder first, then creation order. Drawn after the world through the renderer's overlay
// hook; pointers test the canvases in the reverse order.
//
// Size: the screen in output pixels divided by the scale factor of a CanvasScaler on the same
// object (1 without one), so content is authored in canvas units.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace bv {

enum class CanvasRenderMode {
  ScreenSpaceOverlay = 0,
  ScreenSpaceCamera = 1,  // drawn like an overlay, beneath all overlay canvases
};

class Canvas : public Component {
  BV_COMPONENT(Canvas)
 public:
  Canvas();
  ~Canvas() override;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  // From the last layout.
  float scaleFactor() const { return scaleFactor_; }
  Vector2 size() const { return size_; }
  void SetLayoutResult(float scaleFactor, Vector2 size) {
    scaleFactor_ = scaleFactor;
    size_ = size;
  }

  // No canvas above it.
  bool isRootCanvas() const;
  uint64_t creationOrder() const { return creationOrder_; }
  // Enabled canvases of every world, in no particular order.
  static const std::vector<Canvas*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t creationOrder_;
  float scaleFactor_ = 1;
  Vector2 size_;
};

template <>
struct FieldCodec<CanvasRenderMode> {
  static bool Read(CanvasRenderMode& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const CanvasRenderMode& v);
};

}  // namespace bv

#pragma once
// Something an interface object shows in its rectangle: an Image or a Text. Its colour's alpha is
// its opacity (what a fade tween and a clip's "opacity" curve change); the CanvasGroups above it
// and the state tint of a Button multiply in when it is drawn. raycastTarget makes its rectangle
// catch pointers.
#include "platform/anim/AnimatableOpacity.h"
#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/RenderBackend.h"
#include "platform/tween/Fadeable.h"

namespace bv {

class TextCache;

// What a graphic draws with; valid for one draw call.
struct UiDrawContext {
  RenderBackend& backend;
  TextCache& texts;
  float scale;  // output pixels per canvas unit
};

class Graphic : public Component, public Fadeable, public AnimatableOpacity {
  BV_COMPONENT(Graphic)
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  float alpha() const override { return color.a; }
  void setAlpha(float a) override { color.a = a; }
  // A clip's opacity curve: the colour's alpha, clamped to [0, 1].
  void SetOpacity(float opacity) override { color.a = opacity < 0 ? 0.f : (opacity > 1 ? 1.f : opacity); }

  // Run-time multiplier a Button sets for its pressed and disabled looks.
  Color stateTint() const { return stateTint_; }
  void setStateTint(Color tint) { stateTint_ = tint; }

  // rect in output pixels; groupAlpha from the CanvasGroups above.
  virtual void Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) = 0;

 protected:
  Color DrawColor(float groupAlpha) const {
    Color c = color * stateTint_;
    c.a *= groupAlpha;
    return c;
  }

 private:
  Color stateTint_ = Color::White();
};

}  // namespace bv

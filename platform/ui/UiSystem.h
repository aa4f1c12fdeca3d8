#pragma once
// The interface toolkit's world system: every frame it lays out the world's root canvases, routes
// pointers to them and draws them after the world. Add it after Input (it reads the frame's
// pointer events in the input phase) and give it the Renderer whose overlay hook draws it;
// game code finds it with world.Service<bv::UiSystem>().
//
//   bv::UiSystem ui;                     // declared after the Renderer: it leaves its hook first
//   world.AddSystem(&input); world.AddSystem(&ui);
//   ui.setRenderer(&renderer);
//   ui.setPointerScale(window->pixelDensity());   // pointers arrive in window points
//
// Without a back end (headless) layout and pointer routing work on the size given by
// setScreenSize (1280x720 until then); nothing is drawn. With one, its size is the screen.
//
// Pointers: a down goes to the topmost raycast target under it (later canvases over earlier,
// later siblings and children over earlier ones) and from there to the nearest PointerHandler at
// or above it; that pointer's drags and its up then go to the same handler, wherever the pointer
// has moved and even if the handler's object was hidden meanwhile, so several fingers can hold
// several buttons and a release is never lost. Named screen-button presses from Input (scripts,
// replays) press the interface object of that name through the same path: a pointer down and up
// at the centre of its rectangle, with a reserved pointer id per name.
//
// A pointer that goes down and up within one frame is a press for that frame and an up at the
// start of the next. A pointer that went down on a slide Button follows the finger instead of
// staying with that button (see Button).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/UiRect.h"

namespace bv {

class Button;
class Canvas;
class Component;
class PointerHandler;
class Renderer;
class SceneObject;
class ScrollRect;
class TextRasterizer;
class World;

class UiSystem final : public WorldSystem {
 public:
  // Screen-button presses use pointer ids kScreenButtonPointerBase, kScreenButtonPointerBase - 1,
  // ... one per button name in the order the names first appear.
  static constexpr int kScreenButtonPointerBase = -1000;

  UiSystem();  // text through SDL_ttf and DejaVu
  explicit UiSystem(std::unique_ptr<TextRasterizer> rasterizer);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Registers the drawing with the renderer's overlay hook (nullptr: none). The renderer must
  // outlive this system or be replaced first.
  void setRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }
  // The screen in output pixels while there is no back end.
  void setScreenSize(int width, int height);
  // The size the last layout used.
  Vector2 screenSize() const { return lastScreen_; }
  // Output pixels per unit of the positions Input reports (a window's pixel density).
  void setPointerScale(float scale) { pointerScale_ = scale > 0 ? scale : 1; }
  float pointerScale() const { return pointerScale_; }

  // Headless runs draw at most one frame, and drawing lays out for itself: with this on, the
  // input phase lays out only in frames that have pointer or screen-button events to route.
  void setLayoutOnlyForInput(bool on) { layoutOnlyForInput_ = on; }

  // ---- the frame ----
  void OnInput(World& world) override;  // layout, then this frame's pointer and screen-button events
  void OnSceneUnloaded(World& world) override;
  // Computes every rectangle of the world's root canvases for the current screen.
  void Layout(World& world);
  // Lays out again (the frame's updates may have changed things) and draws on backend.
  void Draw(World& world, RenderBackend& backend);

  // ---- pointers (also for tests and tools without Input) ----
  // An event as Input reports it (positions times pointerScale). True when the UI took it: a down
  // on a raycast target, or a drag or up of a pointer that went down on one.
  bool RoutePointer(World& world, const PointerEvent& event);
  // Presses or releases the interface object of that name as a pointer would. False (with a
  // warning for a press) when no active interface object has the name, or for a release of a
  // button this path did not press.
  bool PressScreenButton(World& world, std::string_view name, bool pressed);
  // Topmost raycast target at a point in output pixels; nullptr over no interface.
  SceneObject* Raycast(World& world, Vector2 screenPoint);
  bool IsPointerOverUi(World& world, Vector2 screenPoint) { return Raycast(world, screenPoint) != nullptr; }
  // The pointer went down on the interface and has not gone up yet.
  bool IsPointerCaptured(int pointerId) const;
  // Whether the UI took Input::pointerEvents()[index] of this frame.
  bool EventConsumed(size_t index) const { return index < consumed_.size() && consumed_[index] != 0; }
  // An active object of that name in the world's canvases, topmost canvas first.
  SceneObject* FindElement(World& world, std::string_view name);

  // ---- the world's last frame behind a panel ----
  // While on, every drawn frame keeps a copy of the world as drawn, before the interface: a read
  // of the whole surface each frame, so it is on only around a moment that may switch the world
  // off (a level ending).
  void CaptureWorld(bool on) { capturing_ = on; }
  bool capturingWorld() const { return capturing_; }
  // Stops capturing and keeps the last copy for WorldStill to draw (nothing if no frame was
  // copied, as headless). Released with the scene or by ReleaseWorldStill.
  void HoldWorldStill();
  void ReleaseWorldStill();
  bool holdingWorldStill() const { return held_ && stillCopied_; }
  // The held copy as a texture of backend (uploaded on first use), 0 when nothing is held.
  TextureId WorldStillTexture(RenderBackend& backend);

  TextCache& textCache() { return texts_; }
  // This world's root canvases in draw order, as the last layout or raycast found them.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Texts from here on in the display face in this folder (see TextRasterizer::UseDisplayFonts).
  void UseDisplayFonts(const std::string& folder);

 private:
  struct Press {
    int pointerId = 0;
    Ref<Component> handlerComponent;  // liveness of handler
    PointerHandler* handler = nullptr;
    Ref<ScrollRect> scroll;
    Vector2 down;
    uint64_t downFrame = 0;
    bool scrolling = false;
    bool slides = false;  // went down on a slide button: follows the finger from button to button
  };

  // A pressed button's shrink or a growing panel's scale, as an affine map of screen points (p * scale + offset) that
  // the subtree below it draws through; canvasScale is the canvas's own output pixels per unit.
  struct Squeeze {
    float scale = 1;
    Vector2 offset{0, 0};
    float canvasScale = 1;
    ScreenRect Apply(const ScreenRect& r) const {
      if (scale == 1) return r;
      return {r.x * scale + offset.x, r.y * scale + offset.y, r.width * scale, r.height * scale};
    }
  };

  bool Route(World& world, const PointerEvent& event);  // positions in output pixels
  void LayoutFor(World& world, Vector2 screen);
  void CollectCanvases(World& world);
  void LayoutNode(SceneObject& object, const CanvasRect& parent, float scale, float screenHeight, bool root);
  void DrawNode(SceneObject& object, const ScreenRect& parent, float alpha, const ScreenRect* clip,
                UiDrawContext& context, Squeeze squeeze);
  SceneObject* HitNode(SceneObject& object, const ScreenRect& parent, Vector2 p);
  SceneObject* FindNode(SceneObject& object, std::string_view name);
  Press* FindPress(int pointerId);
  // The enabled slide button at or above the topmost target under p that is free, or nullptr.
  Button* SlideButtonAt(World& world, Vector2 p);
  void FlushDeferredUp(World& world, int pointerId);
  void EndPress(size_t index, const PointerEvent& event);
  int ScreenButtonId(std::string_view name);
  Vector2 CurrentScreen() const;

  std::unique_ptr<TextRasterizer> rasterizer_;
  TextCache texts_;
  Renderer* renderer_ = nullptr;
  int overlayId_ = 0;
  World* world_ = nullptr;  // the world of the frame being run, for the overlay hook
  Vector2 headlessScreen_{1280, 720};
  Vector2 lastScreen_{1280, 720};
  bool layoutOnlyForInput_ = false;
  float pointerScale_ = 1;
  std::vector<Canvas*> canvases_;  // this world's root canvases in draw order
  std::vector<Press> presses_;
  bool capturing_ = false, held_ = false, stillCopied_ = false, stillUploaded_ = false;
  PixelBuffer still_;
  TextureId stillTexture_ = 0;
  std::array<int, 2> stillSize_{};
  RenderBackend* stillBackend_ = nullptr;  // the back end that made stillTexture_
  // Ups of pointers that went down in the same frame, routed at the start of the next one so the
  // press lasts a frame (a quick tap reaches whatever reads the button's state).
  std::vector<PointerEvent> deferredUps_;
  uint64_t frame_ = 0;
  std::vector<uint8_t> consumed_;
  std::vector<std::string> screenButtonNames_;
};

}  // namespace bv

/*
 * Lays out a world's root canvases, turns pointer and named-button events into calls on their
 * handlers, and draws them through the renderer's overlay hook. OnInput lays out first and routes
 * events second, because hit tests read the screen rectangles that layout stored in each UiRect.
 * Draw lays out again for the back end's size and then walks the same object trees. A Press ties a
 * pointer id to its handler and scroll view from the down until the up, and checks that both are
 * still alive before using them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PanelScaleIn.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/backend/TtfTextRasterizer.h"

namespace bv {
namespace {

// The enabled component of type T on the object, or nullptr.
template <typename T>
T* Enabled(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* t = ComponentCast<T>(c.get()); t && t->enabled() && !t->destroyed()) return t;
  return nullptr;
}

// Half-open at the right and bottom: with x = 0 and width = 10, 9.9 is inside and 10 is not, so a
// point on the shared edge of two touching rectangles falls in only one of them.
bool Contains(const ScreenRect& r, Vector2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

UiSystem::UiSystem() : UiSystem(std::make_unique<TtfTextRasterizer>()) {}

UiSystem::UiSystem(std::unique_ptr<TextRasterizer> rasterizer)
    : rasterizer_(std::move(rasterizer)), texts_(*rasterizer_) {
  // Room for an ordinary frame, so that collecting canvases and queueing events need not allocate;
  // the vectors still grow beyond it.
  canvases_.reserve(16);
  presses_.reserve(32);
  deferredUps_.reserve(16);
  consumed_.reserve(64);
}

// The hook's lambda captures this, so it has to be removed before the object goes.
UiSystem::~UiSystem() { setRenderer(nullptr); }

void UiSystem::UseDisplayFonts(const std::string& folder) {
  rasterizer_->UseDisplayFonts(folder);
  // Texts cached so far were rastered in the earlier face.
  texts_.Clear();
}

void UiSystem::setRenderer(Renderer* renderer) {
  // The id belongs to the old renderer, so the hook is removed before renderer_ is overwritten; 0
  // stands for no hook.
  if (renderer_ && overlayId_) renderer_->RemoveOverlayDrawer(overlayId_);
  renderer_ = renderer;
  overlayId_ = 0;
  if (renderer_)
    overlayId_ = renderer_->AddOverlayDrawer([this](RenderBackend& backend, const Camera*) {
      // world_ is set by OnInput and cleared when the scene unloads, so the hook draws nothing
      // before the first input phase or between scenes.
      if (world_) Draw(*world_, backend);
    });
}

void UiSystem::setScreenSize(int width, int height) {
  headlessScreen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Vector2 UiSystem::CurrentScreen() const {
  if (renderer_ && renderer_->backend()) {
    RenderBackend* b = renderer_->backend();
    return {static_cast<float>(std::max(b->width(), 1)), static_cast<float>(std::max(b->height(), 1))};
  }
  return headlessScreen_;
}

// ---- the frame ----

void UiSystem::OnInput(World& world) {
  world_ = &world;
  // Stamped on each Press as downFrame; comparing the two tells whether an up came in the same
  // frame as its down.
  ++frame_;
  Input* input = world.Service<Input>();
  // Ups held over from the last frame count as events, so a frame that only has releases to
  // deliver still gets a layout.
  const bool events =
      !deferredUps_.empty() || (input && (!input->pointerEvents().empty() || !input->screenButtonEvents().empty()));
  if (events || !layoutOnlyForInput_) Layout(world);
  // Each entry of pointerEvents() adds exactly one entry here, in order, since EventConsumed looks
  // them up by index. The held-over ups routed next add none: they were counted in the frame they
  // arrived.
  consumed_.clear();
  for (const PointerEvent& e : deferredUps_) Route(world, e);
  deferredUps_.clear();
  if (!input) return;
  for (const PointerEvent& event : input->pointerEvents()) {
    PointerEvent e = event;
    // Scaled once, here: with a scale of 2, (100, 50) becomes (200, 100). Route expects output
    // pixels, so the queued copies are not scaled again.
    e.position = event.position * pointerScale_;
    if (e.type == PointerEventType::Up)
      if (const Press* p = FindPress(e.pointerId); p && p->downFrame == frame_) {
        deferredUps_.push_back(e);
        consumed_.push_back(1);
        continue;
      }
    if (e.type == PointerEventType::Down) FlushDeferredUp(world, e.pointerId);  // a second tap in one frame
    consumed_.push_back(Route(world, e) ? 1 : 0);
  }
  for (const ScreenButtonEvent& e : input->screenButtonEvents()) PressScreenButton(world, e.name, e.pressed);
}

// Down, up, down, up of one pointer in a single frame: the first up is queued, the second down
// delivers it here, and the second up is queued in turn. Left in the queue, the first up would end
// the second press instead of its own.
void UiSystem::FlushDeferredUp(World& world, int pointerId) {
  for (size_t i = 0; i < deferredUps_.size(); ++i)
    if (deferredUps_[i].pointerId == pointerId) {
      // Copied out first, since a reference into the vector would not survive the erase.
      PointerEvent up = deferredUps_[i];
      deferredUps_.erase(deferredUps_.begin() + static_cast<std::ptrdiff_t>(i));
      Route(world, up);
      return;
    }
}

void UiSystem::OnSceneUnloaded(World&) {
  // Handlers of the old scene are gone; their pointers' later ups find no press and are ignored.
  presses_.clear();
  deferredUps_.clear();
  ReleaseWorldStill();
  canvases_.clear();
  world_ = nullptr;
}

void UiSystem::CollectCanvases(World& world) {
  canvases_.clear();
  for (Canvas* c : Canvas::Enabled())
    if (&c->world() == &world && c->isActiveAndEnabled() && c->isRootCanvas()) canvases_.push_back(c);
  // Creation order makes every key distinct, so the plain sort is stable enough and allocates nothing.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    bool aOverlay = a->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    bool bOverlay = b->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    // Overlay canvases sort last whatever their order: a canvas of another mode with sortingOrder
    // 10 still comes before an overlay one with 0. Later means drawn on top, and Raycast walks the
    // list backwards to match.
    if (aOverlay != bOverlay) return bOverlay;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
  });
}

void UiSystem::Layout(World& world) { LayoutFor(world, CurrentScreen()); }

void UiSystem::LayoutFor(World& world, Vector2 screen) {
  // Kept because DrawNode and HitNode start from this size as the root's parent rectangle and have
  // to agree with the layout.
  lastScreen_ = screen;
  CollectCanvases(world);
  for (Canvas* canvas : canvases_) {
    const CanvasScaler* scaler = Enabled<CanvasScaler>(canvas->object());
    float scale = scaler ? scaler->ComputeScaleFactor(screen.x, screen.y) : 1.f;
    // Canvas units are output pixels divided by the scale: 1920x1080 at 1.5 is laid out as
    // 1280x720.
    Vector2 size = screen / scale;
    canvas->SetLayoutResult(scale, size);
    LayoutNode(canvas->object(), {0, 0, size.x, size.y}, scale, screen.y, true);
  }
}

// Works from the top down: a rectangle is final before the children are placed in it. An object
// without a UiRect passes its parent's rectangle through unchanged.
void UiSystem::LayoutNode(SceneObject& o, const CanvasRect& parent, float scale, float screenHeight, bool root) {
  CanvasRect r = parent;
  // One look through the components for what layout needs: the first rect, and the first enabled
  // fitter and layout group (laying out adds, removes and enables nothing).
  UiRect* ui = nullptr;
  const ContentSizeFitter* fit = nullptr;
  LayoutGroup* group = nullptr;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    Component* raw = c.get();
    if (!ui) ui = ComponentCast<UiRect>(raw);
    if (!c->enabled()) continue;
    if (!fit) fit = ComponentCast<ContentSizeFitter>(raw);
    if (!group) group = ComponentCast<LayoutGroup>(raw);
  }
  if (ui) {
    // The root keeps the whole canvas. Any other object first asks TakeDriven for a rectangle and
    // is placed by its anchors only when there is none.
    if (!root && !ui->TakeDriven(r)) r = ui->Place(parent);
    // A fitter acts only beside an enabled layout group on the same object, which supplies the
    // preferred size.
    if (fit && !root)
      if (group) {
        Vector2 preferred = group->PreferredSize(r);
        // Resized about the pivot, as the anchors placed it.
        if (fit->horizontalFit) {
          // The shift needs the old width, so it comes first. Going from 200 to 100 with pivot 0.5
          // moves x right by 50 and keeps the centre; with pivot 0 the left edge stays.
          r.x += (r.width - preferred.x) * ui->pivot.x;
          r.width = preferred.x;
        }
        if (fit->verticalFit) {
          r.y += (r.height - preferred.y) * ui->pivot.y;
          r.height = preferred.y;
        }
      }
    ui->SetLayoutResult(r, scale, screenHeight);
  }
  // Has to come before the descent, where each child asks TakeDriven for its rectangle.
  if (group) group->Arrange(r);
  for (SceneObject* child : o.children())
    if (child->activeInHierarchy()) LayoutNode(*child, r, scale, screenHeight, false);
}

void UiSystem::HoldWorldStill() {
  capturing_ = false;
  held_ = true;
  // The copy may be newer than a texture left from an earlier hold, so the next WorldStillTexture
  // uploads again. stillCopied_ is left alone: without a captured frame there is nothing to show.
  stillUploaded_ = false;
}

void UiSystem::ReleaseWorldStill() {
  capturing_ = held_ = stillCopied_ = stillUploaded_ = false;
  // The id means something only to the back end that made it, so that pointer is compared with the
  // renderer's current one before it is used.
  if (stillTexture_ && renderer_ && renderer_->backend() == stillBackend_) stillBackend_->DestroyTexture(stillTexture_);
  stillTexture_ = 0;
  stillBackend_ = nullptr;
}

TextureId UiSystem::WorldStillTexture(RenderBackend& backend) {
  if (!held_ || !stillCopied_) return 0;
  if (stillBackend_ != &backend) {  // a new back end: the old one's texture went with it
    stillTexture_ = 0;
    stillBackend_ = &backend;
  }
  if (stillTexture_ && (stillSize_[0] != still_.width || stillSize_[1] != still_.height)) {
    backend.DestroyTexture(stillTexture_);  // the window was resized between the copies
    stillTexture_ = 0;
  }
  if (!stillTexture_) {
    stillTexture_ = backend.CreateTexture(still_.width, still_.height, still_.bytes.data());
    stillSize_ = {still_.width, still_.height};
    // Creation already passes the pixels, so it counts as the upload. A failed one leaves the id
    // at 0 and is tried again on the next call.
    stillUploaded_ = stillTexture_ != 0;
  } else if (!stillUploaded_) {
    stillUploaded_ = backend.UpdateTexture(stillTexture_, still_.bytes.data());
  }
  return stillTexture_;
}

void UiSystem::Draw(World& world, RenderBackend& backend) {
  // Read before any canvas is drawn, or the still would contain the interface. A failed read
  // leaves an earlier copy marked as usable.
  if (capturing_ && !held_ && backend.ReadPixels(still_)) stillCopied_ = true;
  LayoutFor(world,
            {static_cast<float>(std::max(backend.width(), 1)), static_cast<float>(std::max(backend.height(), 1))});
  for (Canvas* canvas : canvases_) {
    UiDrawContext context{backend, texts_, canvas->scaleFactor()};
    backend.SetClip(nullptr);
    Squeeze none;
    none.canvasScale = context.scale;
    DrawNode(canvas->object(), {0, 0, lastScreen_.x, lastScreen_.y}, 1.f, nullptr, context, none);
  }
  backend.SetClip(nullptr);
  texts_.EndFrame();
}

// Children receive the rectangle as laid out, not as squeezed, because the squeeze is applied
// afresh to each one and would otherwise count twice. The squeeze is passed by value and so ends
// with the subtree; the context is shared, so its scale is put back on the way out.
void UiSystem::DrawNode(SceneObject& o, const ScreenRect& parent, float alpha, const ScreenRect* clip,
                        UiDrawContext& context, Squeeze squeeze) {
  if (const CanvasGroup* group = Enabled<CanvasGroup>(o)) alpha *= group->groupAlpha;
  // Written as a negation so that a NaN alpha stops here too.
  if (!(alpha > 0)) return;  // nothing below can show
  const UiRect* ui = o.GetComponent<UiRect>();
  const ScreenRect laid = ui ? ui->screenRect() : parent;
  const float unsqueezedScale = context.scale;
  // A pressed button and a panel growing in draw their subtree scaled about their centre as
  // laid out, composed with any such scale above them.
  float k = 1;
  if (const Button* b = Enabled<Button>(o); b && b->pressed() && b->pressedScale > 0) k = b->pressedScale;
  if (const PanelScaleIn* grow = Enabled<PanelScaleIn>(o); grow && grow->drawScale() > 0) k *= grow->drawScale();
  if (k != 1) {
    const Vector2 c{laid.x + laid.width * 0.5f, laid.y + laid.height * 0.5f};
    // Keeps the centre in place: with k = 0.9, a centre at 100 and no outer squeeze, the offset is
    // 10 and 100 maps to 90 + 10. It uses the scale from above this object, so it must precede the
    // multiplication.
    squeeze.offset = squeeze.offset + c * ((1 - k) * squeeze.scale);
    squeeze.scale *= k;
  }
  // Texts render at the canvas scale times the squeeze in steps of 1/20, so a panel growing in
  // makes a few rasters per label rather than one a frame.
  if (squeeze.scale != 1) context.scale = squeeze.canvasScale * (std::round(squeeze.scale * 20.f) / 20.f);
  const ScreenRect rect = squeeze.Apply(laid);
  const Mask* mask = Enabled<Mask>(o);
  if (!mask || mask->showMaskGraphic)
    for (const auto& c : o.components())
      if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled() && !g->destroyed())
        g->Draw(context, rect, alpha);
  ScreenRect inner;
  const ScreenRect* childClip = clip;
  if (mask) {
    // Nested masks can only narrow the clip. The rectangle lives in this call, which outlasts the
    // children's drawing.
    inner = clip ? Intersect(*clip, rect) : rect;
    childClip = &inner;
    context.backend.SetClip(childClip);
  }
  for (SceneObject* child : o.children())
    if (child->activeInHierarchy()) DrawNode(*child, laid, alpha, childClip, context, squeeze);
  // Siblings drawn next must not be cut by this mask.
  if (mask) context.backend.SetClip(clip);
  context.scale = unsqueezedScale;
}

// ---- pointers ----

SceneObject* UiSystem::Raycast(World& world, Vector2 p) {
  CollectCanvases(world);  // canvases may have gone since the layout
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    if (SceneObject* hit = HitNode(canvas->object(), {0, 0, lastScreen_.x, lastScreen_.y}, p)) return hit;
  }
  return nullptr;
}

// Tests in reverse of the drawing order: the last child first and the object itself after its
// children. Rectangles are the laid-out ones, so a pressed button that draws smaller keeps its
// full hit area.
SceneObject* UiSystem::HitNode(SceneObject& o, const ScreenRect& parent, Vector2 p) {
  // Takes the whole subtree out, so the point falls through to whatever lies behind.
  if (const CanvasGroup* group = Enabled<CanvasGroup>(o); group && !group->blocksRaycasts) return nullptr;
  const UiRect* ui = o.GetComponent<UiRect>();
  const ScreenRect rect = ui ? ui->screenRect() : parent;
  const bool inside = Contains(rect, p);
  // Children may reach outside their parent and still be hit, except under a mask, which hides
  // them there.
  if (inside || !Enabled<Mask>(o)) {
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->activeInHierarchy())
        if (SceneObject* hit = HitNode(**it, rect, p)) return hit;
  }
  if (!inside) return nullptr;
  for (const auto& c : o.components())
    if (auto* g = ComponentCast<const Graphic>(c.get()); g && g->enabled() && !g->destroyed() && g->raycastTarget)
      return &o;
  return nullptr;
}

// The pointer holds only until presses_ next grows or shrinks.
UiSystem::Press* UiSystem::FindPress(int pointerId) {
  for (Press& p : presses_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

Button* UiSystem::SlideButtonAt(World& world, Vector2 p) {
  for (SceneObject* o = Raycast(world, p); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      // The nearest button decides: if it is held by another finger or not interactable, the
      // answer is nullptr and no ancestor is tried.
      if (auto* b = ComponentCast<Button>(c.get()))
        return b->slide && !b->pressed() && b->IsInteractable() ? b : nullptr;
      if (dynamic_cast<PointerHandler*>(c.get())) return nullptr;  // another widget is on top
    }
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}

bool UiSystem::IsPointerCaptured(int pointerId) const {
  for (const Press& p : presses_)
    if (p.pointerId == pointerId) return true;
  return false;
}

bool UiSystem::RoutePointer(World& world, const PointerEvent& event) {
  PointerEvent e = event;
  e.position = event.position * pointerScale_;
  return Route(world, e);
}

void UiSystem::EndPress(size_t index, const PointerEvent& event) {
  // Copied and removed before anything is called, so a handler that asks about this pointer finds
  // it already released.
  Press press = presses_[index];
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
  if (press.scrolling) {
    if (ScrollRect* s = press.scroll.get()) s->EndDrag();
  } else if (press.handlerComponent) {
    // Delivered even when the handler's object was hidden meanwhile: a hold must not stick.
    press.handler->OnPointerUp(event);
  }
}

bool UiSystem::Route(World& world, const PointerEvent& e) {
  switch (e.type) {
    case PointerEventType::Down: {
      for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].pointerId == e.pointerId) {  // its up was lost: end that press first
          PointerEvent up = e;
          up.type = PointerEventType::Up;
          EndPress(i, up);
          break;
        }
      SceneObject* hit = Raycast(world, e.position);
      if (!hit) return false;
      Press press;
      press.pointerId = e.pointerId;
      press.down = e.position;
      press.downFrame = frame_;
      // Handler and scroll view are looked for separately, each the nearest one upwards. A button
      // inside a scroll view therefore gets the down, and the scroll view can still take the
      // pointer over later.
      for (SceneObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components()) {
          if (!c->isActiveAndEnabled()) continue;
          if (!press.handler)
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
              press.handler = h;
              press.handlerComponent = c.get();
            }
          if (!press.scroll)
            if (auto* s = dynamic_cast<ScrollRect*>(c.get())) press.scroll = s;
        }
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
      }
      if (auto* b = dynamic_cast<Button*>(press.handlerComponent.get()); b && b->slide) press.slides = true;
      // Stored before the handler runs, so IsPointerCaptured is already true inside OnPointerDown.
      // A hit without a handler is stored too: the interface still takes that pointer.
      presses_.push_back(press);
      if (press.handler) press.handler->OnPointerDown(e);
      return true;
    }
    case PointerEventType::Move: {
      Press* press = FindPress(e.pointerId);
      if (!press) return false;
      if (press->scrolling) {
        if (ScrollRect* s = press->scroll.get()) s->Drag(e.position);
        return true;
      }
      // Measured in a straight line from the down point: with a threshold of 10, a move of 6
      // across and 8 down has length 10 and starts the scroll.
      if (ScrollRect* s = press->scroll.get(); s && (e.position - press->down).Length() >= s->dragThreshold) {
        // The scroll view takes the pointer over; whatever it pressed lets go without a click.
        press->scrolling = true;
        if (Component* c = press->handlerComponent.get()) {
          if (auto* button = dynamic_cast<Button*>(c)) {
            button->CancelPress();
          } else {
            PointerEvent up = e;
            up.type = PointerEventType::Up;
            press->handler->OnPointerUp(up);
          }
        }
        press->handlerComponent.reset();
        press->handler = nullptr;
        s->BeginDrag(e.position);
        return true;
      }
      if (press->slides) {
        auto* held = dynamic_cast<Button*>(press->handlerComponent.get());
        const UiRect* rect = held ? held->GetComponent<UiRect>() : nullptr;
        // A button without a UiRect has no edge to slide off and keeps the press.
        if (held && (!rect || rect->ContainsScreenPoint(e.position))) {
          held->OnDrag(e);
          return true;
        }
        if (held) {  // slid off: let go without a click
          held->CancelPress();
          press->handlerComponent.reset();
          press->handler = nullptr;
        }
        // Tried on each move while no button is held, so a finger can cross a gap between buttons
        // and press the next free one.
        if (Button* next = SlideButtonAt(world, e.position)) {
          press = FindPress(e.pointerId);  // the raycast leaves presses_ alone, but be plain about it
          press->handlerComponent = next;
          press->handler = next;
          PointerEvent down = e;
          down.type = PointerEventType::Down;
          next->OnPointerDown(down);
        }
        return true;
      }
      // The raw handler pointer is valid only while its component lives, hence the check on the
      // reference.
      if (press->handlerComponent) press->handler->OnDrag(e);
      return true;
    }
    case PointerEventType::Up: {
      for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].pointerId == e.pointerId) {
          EndPress(i, e);
          return true;
        }
      return false;
    }
  }
  return false;
}

// Ids come from the position in the list, so names are never removed: the first gets -1000, the
// third -1002.
int UiSystem::ScreenButtonId(std::string_view name) {
  for (size_t i = 0; i < screenButtonNames_.size(); ++i)
    if (screenButtonNames_[i] == name) return kScreenButtonPointerBase - static_cast<int>(i);
  screenButtonNames_.emplace_back(name);
  return kScreenButtonPointerBase - static_cast<int>(screenButtonNames_.size() - 1);
}

bool UiSystem::PressScreenButton(World& world, std::string_view name, bool pressed) {
  const int id = ScreenButtonId(name);
  PointerEvent e;
  e.pointerId = id;
  if (!pressed) {
    Press* press = FindPress(id);
    if (!press) return false;
    e.type = PointerEventType::Up;
    // The release uses the position of the press, as the element may have moved or gone since.
    e.position = press->down;
    return Route(world, e);
  }
  SceneObject* target = FindElement(world, name);
  const UiRect* rect = target ? target->GetComponent<UiRect>() : nullptr;
  if (!rect) {
    world.log().Warning("no on-screen button named '" + std::string(name) + "' to press");
    return false;
  }
  ScreenRect s = rect->screenRect();
  e.type = PointerEventType::Down;
  // Aims at the centre, 125 for x = 100 and width = 50, and goes through the raycast, so an
  // element covering the named one receives the press instead.
  e.position = {s.x + s.width * 0.5f, s.y + s.height * 0.5f};
  return Route(world, e);
}

SceneObject* UiSystem::FindElement(World& world, std::string_view name) {
  CollectCanvases(world);  // canvases may have gone since the layout
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if ((*it)->isActiveAndEnabled())
      if (SceneObject* found = FindNode((*it)->object(), name)) return found;
  return nullptr;
}

// With duplicate names an object wins over its descendants, and an earlier sibling over a later
// one.
SceneObject* UiSystem::FindNode(SceneObject& o, std::string_view name) {
  if (o.name() == name) return &o;
  for (SceneObject* child : o.children())
    if (child->activeInHierarchy())
      if (SceneObject* found = FindNode(*child, name)) return found;
  return nullptr;
}

}  // namespace bv

#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace bv {

namespace {

Vector2 Centre(const Button& b) {
  const UiRect* r = b.GetComponent<UiRect>();
  ScreenRect s = r ? r->screenRect() : ScreenRect{};
  return {s.x + s.width * 0.5f, s.y + s.height * 0.5f};
}

bool AnyDown(const Input& input, InputAction action) {
  for (Key k : input.bindings().keys(action))
    if (input.GetKeyDown(k)) return true;
  return false;
}

// -1, 0 or +1: past kStickPress it leans, inside kStickRelease it is back; between, as it was.
float Lean(float value, float was) {
  if (value >= UiFocus::kStickPress) return 1;
  if (value <= -UiFocus::kStickPress) return -1;
  if (std::fabs(value) <= UiFocus::kStickRelease) return 0;
  return was;
}

// The handler a pointer down at the hit object reaches, as UiSystem routes it.
const Component* HandlerAt(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}

void CollectButtons(SceneObject& o, std::vector<Button*>& out) {
  for (const auto& c : o.components())
    if (auto* b = ComponentCast<Button>(c.get()); b && !b->destroyed()) out.push_back(b);
  for (SceneObject* child : o.children())
    if (child->activeInHierarchy()) CollectButtons(*child, out);
}

}  // namespace

UiFocus::UiFocus() {
  candidates_.reserve(64);
  previous_.reserve(64);
  canvases_.reserve(16);
}

UiFocus::~UiFocus() { setRenderer(nullptr); }

void UiFocus::setRenderer(Renderer* renderer) {
  if (renderer_ && overlayId_) renderer_->RemoveOverlayDrawer(overlayId_);
  renderer_ = renderer;
  overlayId_ = 0;
  if (renderer_)
    overlayId_ = renderer_->AddOverlayDrawer([this](RenderBackend& backend, const Camera*) { DrawFrame(backend); });
}

void UiFocus::OnSceneUnloaded(World&) {
  focused_.reset();
  history_.fill(nullptr);
  candidates_.clear();
  previous_.clear();
  canvases_.clear();
}

bool UiFocus::IsCandidate(const Button* b) const {
  return b && std::find(candidates_.begin(), candidates_.end(), b) != candidates_.end();
}

void UiFocus::Collect(World& world, UiSystem& ui) {
  candidates_.clear();
  ui.Layout(world);  // headless runs lay out only for pointers; the rectangles must be this frame's
  // A copy: every raycast below collects the interface's canvases again.
  canvases_.assign(ui.canvases().begin(), ui.canvases().end());
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    const size_t first = candidates_.size();
    CollectButtons((*it)->object(), candidates_);
    auto keep = [&](Button* b) {
      if (!b->focusable || b->onClick.empty() || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
      const UiRect* r = b->GetComponent<UiRect>();
      if (!r || !(r->screenRect().width > 0) || !(r->screenRect().height > 0)) return false;
      return HandlerAt(ui.Raycast(world, Centre(*b))) == b;
    };
    candidates_.erase(
        std::stable_partition(candidates_.begin() + static_cast<std::ptrdiff_t>(first), candidates_.end(), keep),
        candidates_.end());
  }
}

Button* UiFocus::Nearest(Vector2 direction) const {
  Button* from = focused_.get();
  if (!from) return nullptr;
  const Vector2 c = Centre(*from);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : candidates_) {
    if (b == from) continue;
    Vector2 d = Centre(*b) - c;
    float along = d.x * direction.x + d.y * direction.y;
    if (along < 1) continue;  // not that way
    float across = std::fabs(d.x * direction.y - d.y * direction.x);
    float score = along + 2 * across;  // straight on beats a little nearer but off to the side
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  return best;
}

void UiFocus::Click(Button& button) {
  Ref<Button> keep(&button);
  PointerEvent e;
  e.type = PointerEventType::Down;
  e.pointerId = kPointerId;
  e.position = Centre(button);
  button.OnPointerDown(e);
  if (!keep || !keep->pressed() || keep->pressingPointer() != kPointerId) return;  // held by a finger
  e.type = PointerEventType::Up;
  keep->OnPointerUp(e);
}

void UiFocus::OnInput(World& world) {
  cancelTaken_ = false;
  Input* input = world.Service<Input>();
  UiSystem* ui = world.Service<UiSystem>();
  if (!input || !ui) return;
  for (const PointerEvent& p : input->pointerEvents())
    if (p.type == PointerEventType::Down) visible_ = false;

  Vector2 lean{Lean(input->GetGamepadAxis(GamepadAxis::LeftX), stick_.x),
               Lean(input->GetGamepadAxis(GamepadAxis::LeftY), stick_.y)};
  Vector2 move;  // screen directions, y down
  const bool keyDown = input->AnyKeyDown();
  if ((keyDown && AnyDown(*input, InputAction::Left)) || (lean.x < 0 && stick_.x >= 0)) move = {-1, 0};
  if ((keyDown && AnyDown(*input, InputAction::Right)) || (lean.x > 0 && stick_.x <= 0)) move = {1, 0};
  if ((keyDown && AnyDown(*input, InputAction::Up)) || (lean.y > 0 && stick_.y <= 0)) move = {0, -1};
  if ((keyDown && AnyDown(*input, InputAction::Down)) || (lean.y < 0 && stick_.y >= 0)) move = {0, 1};
  stick_ = lean;
  const bool navigate = move.x != 0 || move.y != 0;
  // Names looked up once (the numbers are the same for every Input).
  static const int kSubmit = Input::ButtonId("Submit"), kCancel = Input::ButtonId("Cancel"),
                   kPause = Input::ButtonId("Pause");
  const bool submit = input->GetButtonDown(kSubmit);
  const bool cancel = input->GetButtonDown(kCancel);
  const bool pause = input->GetButtonDown(kPause);
  if (!navigate && !submit && !cancel && !pause && !visible_) return;

  previous_.swap(candidates_);
  Collect(world, *ui);
  if (candidates_.empty()) {
    focused_.reset();
    if (pause) visible_ = true;  // for the menu the pause opens
    return;
  }
  // Buttons that could not take the focus last frame and can now: a panel came up (over a veil or
  // not) or went away. The focus moves to the button of the pool below that had it last (the menu
  // button that opened the panel), else to the pool's first.
  const size_t fresh = static_cast<size_t>(
      std::find_if(candidates_.begin(), candidates_.end(),
                   [this](Button* b) { return std::find(previous_.begin(), previous_.end(), b) == previous_.end(); }) -
      candidates_.begin());
  const bool arrived = fresh < candidates_.size() && !previous_.empty();
  const bool lost = !IsCandidate(focused_.get());
  if (arrived || lost) {
    // With the focused button gone, any button may take it over; beside one still there, only
    // the newcomers (a panel that came up without a veil).
    const bool newcomers = !lost;
    auto inPool = [&](const Button* b) {
      if (!IsCandidate(b)) return false;
      return !newcomers || std::find(previous_.begin(), previous_.end(), b) == previous_.end();
    };
    Button* back = nullptr;
    for (size_t i = history_.size(); i-- > 0 && !back;)
      if (inPool(history_[i].get())) back = history_[i].get();
    if (focused_) {
      std::rotate(history_.begin(), history_.begin() + 1, history_.end());
      history_.back() = focused_;
    }
    focused_ = back ? back : candidates_[newcomers ? fresh : 0];
    settledAt_ = world.time().unscaledTimePrecise() + kSettleSeconds;
  }

  if (cancel) {
    for (Button* b : candidates_)
      if (b->cancel) {
        visible_ = true;
        cancelTaken_ = true;
        Click(*b);
        return;
      }
  }
  if (!visible_) {
    visible_ = navigate || submit || pause;
    return;
  }
  if (navigate)
    if (Button* next = Nearest(move)) focused_ = next;
  if (submit && world.time().unscaledTimePrecise() >= settledAt_)
    if (Button* b = focused_.get()) Click(*b);
}

void UiFocus::DrawFrame(RenderBackend& backend) {
  Button* b = focused_.get();
  if (!visible_ || !b || !b->object().activeInHierarchy()) return;
  const UiRect* r = b->GetComponent<UiRect>();
  if (!r) return;
  const ScreenRect s = r->screenRect();
  // A white frame with a dark edge outside it shows on light and dark buttons alike.
  const float t = std::max(5.f, s.height * 0.07f), pad = t * 0.75f;
  auto frame = [&backend](ScreenRect o, float w, Color c) {
    backend.FillRect({o.x, o.y, o.width, w}, c);
    backend.FillRect({o.x, o.y + o.height - w, o.width, w}, c);
    backend.FillRect({o.x, o.y + w, w, o.height - 2 * w}, c);
    backend.FillRect({o.x + o.width - w, o.y + w, w, o.height - 2 * w}, c);
  };
  const ScreenRect outer{s.x - pad - 2, s.y - pad - 2, s.width + 2 * pad + 4, s.height + 2 * pad + 4};
  frame(outer, 2, Color{0.05f, 0.07f, 0.15f, 0.9f});
  frame({outer.x + 2, outer.y + 2, outer.width - 4, outer.height - 4}, t, Color{1, 1, 1, 1});
}

}  // namespace bv

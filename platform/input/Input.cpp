/*
 * Queues raw events from any feeder and turns them, once a frame, into held state, one-frame edges
 * and event lists that game code queries. Every Feed helper ends in Feed, which appends to
 * pending_; BeginFrame clears the last frame's edges, polls the sources, then passes the queued
 * events through Apply, and those that changed something go to frameEvents_ and the listeners.
 * Queries by name resolve to an index into kButtons or kAxes and then share the path of the
 * numbered ones. Touch ids stand apart from this queue and change at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputListener.h"
#include "platform/input/InputSource.h"

namespace bv {

namespace {

// The virtual buttons and axes, by the actions that make them.
struct ButtonBinding {
  std::string_view name;
  InputAction action;
};
// The position in this table is the number ButtonId returns and the index into buttonDown_ and
// buttonUp_, so "Pause" is 1.
constexpr std::array<ButtonBinding, 4> kButtons = {{
    {"Jump", InputAction::Jump},
    {"Pause", InputAction::Pause},
    {"Submit", InputAction::Submit},
    {"Cancel", InputAction::Cancel},
}};

struct AxisBinding {
  std::string_view name;
  InputAction negative, positive;
  GamepadAxis stick;
};
constexpr std::array<AxisBinding, 2> kAxes = {{
    {"Horizontal", InputAction::Left, InputAction::Right, GamepadAxis::LeftX},
    {"Vertical", InputAction::Down, InputAction::Up, GamepadAxis::LeftY},
}};

// ASCII case folding, as std::tolower does in the "C" locale the program runs in, without a call
// per character: game code asks for a button or an axis by name several times a frame.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Rescales what lies past the dead zone, so the result grows from 0 at its edge instead of jumping
// to 0.2: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5. The min holds a reading beyond
// the rim at 1.
float StickValue(float v) {
  float a = std::fabs(v);
  if (a < Input::kStickDeadZone) return 0;
  float scaled = (a - Input::kStickDeadZone) / (1 - Input::kStickDeadZone);
  return std::copysign(std::min(scaled, 1.f), v);
}

constexpr size_t kQueueCapacity = 256;
constexpr size_t kMaxEventsPerFrame = 4096;

}  // namespace

Input::Input()
    : bindings_(KeyBindings::Defaults()),
#if defined(__ANDROID__)
      mobilePlatform_(true)
#else
      mobilePlatform_(false)
#endif
{
  // Both tables are indexed by numbers checked against these counts, so a new entry needs its
  // count in the header raised too.
  static_assert(kButtons.size() == kButtonCount && kAxes.size() == kAxisCount);
  pending_.reserve(kQueueCapacity);
  frameEvents_.reserve(kQueueCapacity);
  pointerEvents_.reserve(kQueueCapacity);
  screenButtonEvents_.reserve(32);
}

// ---- queries ----

float Input::GetAxis(std::string_view name) const {
  const int axis = AxisId(name);
  if (axis < 0) ReportUnknown("axis", name);
  return GetAxis(axis);
}

int Input::AxisId(std::string_view name) {
  for (size_t i = 0; i < kAxes.size(); ++i)
    if (SameName(kAxes[i].name, name)) return static_cast<int>(i);
  return -1;
}

float Input::GetAxis(int axis) const {
  if (axis < 0 || axis >= static_cast<int>(kAxes.size())) return 0;
  const AxisBinding& a = kAxes[static_cast<size_t>(axis)];
  auto any = [this](InputAction action) {
    for (Key k : bindings_.keys(action))
      if (GetKey(k)) return true;
    return false;
  };
  float keys = (any(a.positive) ? 1.f : 0.f) - (any(a.negative) ? 1.f : 0.f);
  float stick = StickValue(axes_[static_cast<size_t>(a.stick)]);
  // The strict comparison gives a tie to the keys: a key at +1 against the stick at -1 reads +1.
  // Opposite keys cancel to 0, and then a stick outside the dead zone decides.
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

int Input::ButtonId(std::string_view name) {
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (SameName(kButtons[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool Input::ButtonHeld(int button) const {
  for (Key k : bindings_.keys(kButtons[static_cast<size_t>(button)].action))
    if (Valid(k) && held_[Index(k)]) return true;
  return false;
}

int Input::KnownButton(std::string_view name) const {
  const int b = ButtonId(name);
  if (b < 0) ReportUnknown("button", name);
  return b;
}

bool Input::GetButton(std::string_view name) const { return GetButton(KnownButton(name)); }
bool Input::GetButtonDown(std::string_view name) const { return GetButtonDown(KnownButton(name)); }
bool Input::GetButtonUp(std::string_view name) const { return GetButtonUp(KnownButton(name)); }

float Input::GetGamepadAxis(GamepadAxis axis) const {
  auto i = static_cast<size_t>(axis);
  return i < axes_.size() ? axes_[i] : 0.f;
}

Key Input::LookUpKey(std::string_view name) const {
  Key k = KeyFromName(name);
  if (k == Key::None) ReportUnknown("key", name);
  return k;
}

Key Input::ResolveKeyOrButton(std::string_view name) {
  // Key names are tried first, so a name that is both a key and a button means the key.
  if (Key k = KeyFromName(name); k != Key::None) return k;
  // Always the default keys: a script plays the same whatever the player's own bindings are.
  static const KeyBindings defaults = KeyBindings::Defaults();
  for (const ButtonBinding& b : kButtons)
    if (SameName(b.name, name)) return defaults.Primary(b.action);
  return Key::None;
}

void Input::ReportUnknown(const char* what, std::string_view name) const {
  // The text alone decides whether a name was already reported, whatever kind it was asked as.
  // Case counts here, so "Foo" and "foo" are reported separately.
  for (const std::string& r : reported_)
    if (r == name) return;
  reported_.emplace_back(name);
  if (log_) log_->Error(std::string("Input: unknown ") + what + " name '" + std::string(name) + "'");
}

// ---- listeners and sources ----

void Input::AddListener(InputListener* listener) {
  BV_ASSERT(listener, "AddListener needs a listener");
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Input::RemoveListener(InputListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  // Erasing here could shift the next listener into the slot just visited, and it would miss the
  // event being dispatched.
  if (dispatching_) {  // the dispatch loop is walking the list; compact it afterwards
    *it = nullptr;
    listenersRemoved_ = true;
  } else {
    listeners_.erase(it);
  }
}

void Input::AddSource(InputSource* source) {
  BV_ASSERT(source, "AddSource needs a source");
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Input::RemoveSource(InputSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// ---- feeding ----

void Input::Feed(const InputEvent& event) {
  InputEvent e = event;
  // The caller's text may be gone by the time the queue is applied, so the event is pointed at
  // Input's own copy.
  if (e.type == InputEventType::ScreenButtonPress || e.type == InputEventType::ScreenButtonRelease)
    e.name = Intern(e.name);
  // Sources are polled before dispatching_ is set, so what they feed is not marked here; an event
  // that arrives already marked keeps its mark.
  e.derived = e.derived || dispatching_;
  pending_.push_back(e);
}

void Input::FeedKey(Key key, bool down) {
  InputEvent e;
  e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
  e.key = key;
  Feed(e);
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
  InputEvent e;
  e.type = InputEventType::GamepadAxis;
  e.axis = axis;
  e.value = value;
  Feed(e);
}

void Input::FeedPointer(PointerEventType type, int pointerId, Vector2 position) {
  InputEvent e;
  e.type = type == PointerEventType::Down ? InputEventType::PointerDown
           : type == PointerEventType::Up ? InputEventType::PointerUp
                                          : InputEventType::PointerMove;
  e.pointerId = pointerId;
  e.position = position;
  Feed(e);
}

void Input::FeedScreenButton(std::string_view name, bool pressed) {
  InputEvent e;
  e.type = pressed ? InputEventType::ScreenButtonPress : InputEventType::ScreenButtonRelease;
  e.name = name;
  Feed(e);
}

void Input::ReleaseAll(bool gamepadOnly) {
  // Release what will be held once the queue is applied, not just what is held now.
  std::bitset<kKeyCount> held = held_;
  std::array<float, kGamepadAxisCount> axes = axes_;
  // Replays the waiting events over a copy of the current state. If the KeyDown for Space is still
  // queued, held_ does not show it yet, but the copy does, and a KeyUp is queued behind it.
  for (const InputEvent& e : pending_) {
    if (e.type == InputEventType::KeyDown && Valid(e.key)) held.set(Index(e.key));
    if (e.type == InputEventType::KeyUp && Valid(e.key)) held.reset(Index(e.key));
    if (e.type == InputEventType::GamepadAxis && static_cast<int>(e.axis) < kGamepadAxisCount)
      axes[static_cast<size_t>(e.axis)] = e.value;
  }
  // Takes every key from GamepadSouth upward for a pad button, so keyboard keys must be numbered
  // below it.
  const int first = gamepadOnly ? static_cast<int>(Key::GamepadSouth) : 1;
  for (int k = first; k < kKeyCount; ++k)
    if (held[static_cast<size_t>(k)]) FeedKey(static_cast<Key>(k), false);
  for (int a = 0; a < kGamepadAxisCount; ++a)
    if (axes[static_cast<size_t>(a)] != 0) FeedGamepadAxis(static_cast<GamepadAxis>(a), 0);
}

std::string_view Input::Intern(std::string_view name) {
  if (auto it = names_.find(name); it != names_.end()) return *it;
  return *names_.emplace(name).first;
}

// ---- touches ----

std::optional<int> Input::AcquireTouchId(int64_t device, int64_t finger) {
  // A finger that already has an id gets the same one back, so a repeated call does not use up a
  // second slot.
  if (auto id = FindTouchId(device, finger)) return id;
  for (size_t i = 0; i < touches_.size(); ++i)
    if (!touches_[i].used) {
      touches_[i] = {true, device, finger};
      return static_cast<int>(i);
    }
  return std::nullopt;
}

std::optional<int> Input::FindTouchId(int64_t device, int64_t finger) const {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].used && touches_[i].device == device && touches_[i].finger == finger) return static_cast<int>(i);
  return std::nullopt;
}

void Input::ReleaseTouchId(int64_t device, int64_t finger) {
  // Only the flag is cleared; the old device and finger numbers stay behind, which is why
  // FindTouchId must test used as well.
  if (auto id = FindTouchId(device, finger)) touches_[static_cast<size_t>(*id)].used = false;
}

// ---- frame ----

bool Input::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown: {
      if (!Valid(e.key) || held_[Index(e.key)]) return false;  // repeats and unknown keys
      // Must run before held_ is set, so that ButtonHeld sees only the other keys. With the
      // default bindings, pressing W while Space is held gives no second down edge for "Jump".
      for (size_t b = 0; b < kButtons.size(); ++b)
        if (bindings_.Has(kButtons[b].action, e.key) && !ButtonHeld(static_cast<int>(b))) buttonDown_[b] = true;
      held_.set(Index(e.key));
      down_.set(Index(e.key));
      keysInUse_ = true;
      return true;
    }
    case InputEventType::KeyUp: {
      if (!Valid(e.key) || !held_[Index(e.key)]) return false;
      // Cleared before the button check, so the up edge comes only with the last key of the
      // action: letting go of Space while W is held leaves "Jump" held.
      held_.reset(Index(e.key));
      up_.set(Index(e.key));
      for (size_t b = 0; b < kButtons.size(); ++b)
        if (bindings_.Has(kButtons[b].action, e.key) && !ButtonHeld(static_cast<int>(b))) buttonUp_[b] = true;
      return true;
    }
    case InputEventType::GamepadAxis: {
      auto i = static_cast<size_t>(e.axis);
      if (i >= axes_.size()) return false;
      // A NaN or infinite value reads as a control at rest. Clamping comes before the comparison,
      // so 1.2 after 1.0 counts as no change.
      float v = std::isfinite(e.value) ? std::clamp(e.value, -1.f, 1.f) : 0.f;
      if (axes_[i] == v) return false;
      axes_[i] = v;
      if (std::fabs(v) > kKeysInUseStick) keysInUse_ = true;
      return true;
    }
    case InputEventType::PointerDown:
    case InputEventType::PointerUp:
    case InputEventType::PointerMove: {
      PointerEventType t = e.type == InputEventType::PointerDown ? PointerEventType::Down
                           : e.type == InputEventType::PointerUp ? PointerEventType::Up
                                                                 : PointerEventType::Move;
      if (t == PointerEventType::Down) keysInUse_ = false;
      pointerEvents_.push_back({t, e.pointerId, e.position});
      return true;
    }
    case InputEventType::ScreenButtonPress:
    case InputEventType::ScreenButtonRelease:
      if (e.type == InputEventType::ScreenButtonPress) keysInUse_ = false;
      screenButtonEvents_.push_back({e.type == InputEventType::ScreenButtonPress, e.name});
      return true;
  }
  return false;
}

void Input::OnInput(World& world) {
  log_ = &world.log();
  BeginFrame(world.time().unscaledTimePrecise());
}

void Input::BeginFrame(double unscaledTime) {
  down_.reset();
  up_.reset();
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  frameEvents_.clear();
  pointerEvents_.clear();
  screenButtonEvents_.clear();

  // Polled after the clearing and before the dispatch, so what a source feeds takes effect in this
  // same frame, behind the events queued earlier.
  for (InputSource* s : sources_) s->Poll(*this, unscaledTime);

  dispatching_ = true;
  // By index and by copy: listeners may feed more events, which can move the queue.
  for (size_t i = 0; i < pending_.size(); ++i) {
    // The index counts queued events, including those Apply refuses. What is left is discarded by
    // the clear() after the loop, not carried into the next frame.
    if (i == kMaxEventsPerFrame) {  // listeners that keep answering events with events
      if (log_)
        log_->Error("Input: more than " + std::to_string(kMaxEventsPerFrame) +
                    " events in one frame; the rest are dropped");
      break;
    }
    InputEvent e = pending_[i];
    if (!Apply(e)) continue;
    frameEvents_.push_back(e);
    // The size is read again on each turn, so a listener added during the dispatch hears the
    // current event too.
    for (size_t l = 0; l < listeners_.size(); ++l)
      if (InputListener* listener = listeners_[l]) listener->OnInputEvent(e, unscaledTime);
  }
  dispatching_ = false;
  pending_.clear();
  if (listenersRemoved_) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
    listenersRemoved_ = false;
  }
}

}  // namespace bv

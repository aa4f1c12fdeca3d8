#pragma once
// The input system: holds what the keyboard, the game pad, pointers and scripts did, and answers
// the game's questions about the current frame. Added to the world by the app; components reach
// it with world.Service<bv::Input>().
//
// Back ends feed events at any time between frames; they queue and take effect together in
// OnInput at the start of the next frame, so every component sees the same state for the whole
// frame. A key's down and up edges are visible in exactly the frame they are applied and are
// cleared by the next frame's OnInput; a key pressed and released between two frames shows both
// edges in one frame while GetKey reads false.
//
// Virtual controls (names are case-insensitive), made of the actions of KeyBindings (defaults):
//   "Horizontal"  Left/Right: A/D, Left/Right, d-pad left/right; left stick x
//   "Vertical"    Down/Up: S/W, Down/Up, d-pad down/up; left stick y
//   "Jump"        Space, W, Up, game pad south
//   "Pause"       Escape, P, game pad start
//   "Submit"      Return, Space, game pad south (menus)
//   "Cancel"      Escape, Backspace, game pad east (menus)
// Axes are raw, with no smoothing or gravity: keys give -1, 0 or +1 the frame they change (both
// directions held give 0), the stick gives its deflection past a dead zone of 0.2, rescaled to
// reach 1 at the rim. Of keys and stick the value of larger magnitude wins.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/input/GamepadAxis.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/ScreenButtonEvent.h"

namespace bv {

class InputListener;
class InputSource;
class Log;

class Input final : public WorldSystem {
 public:
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr int kMaxTouches = 10;

  Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- the current frame (game code) ----
  // Unknown names read as 0 / false and are logged once as errors.
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // The same through a name looked up once (a per-frame caller keeps the number; it is the same
  // for every Input). An unknown name gives -1, which reads as false and 0 without a word.
  static int ButtonId(std::string_view name);
  static int AxisId(std::string_view name);
  float GetAxis(int axis) const;
  bool GetButton(int button) const { return button >= 0 && button < kButtonCount && ButtonHeld(button); }
  bool GetButtonDown(int button) const {
    return button >= 0 && button < kButtonCount && buttonDown_[static_cast<size_t>(button)];
  }
  bool GetButtonUp(int button) const {
    return button >= 0 && button < kButtonCount && buttonUp_[static_cast<size_t>(button)];
  }
  bool GetKey(std::string_view name) const { return GetKey(LookUpKey(name)); }
  bool GetKeyDown(std::string_view name) const { return GetKeyDown(LookUpKey(name)); }
  bool GetKeyUp(std::string_view name) const { return GetKeyUp(LookUpKey(name)); }
  bool GetKey(Key key) const { return Valid(key) && held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return Valid(key) && down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return Valid(key) && up_[Index(key)]; }
  // Whether any key went down this frame: most frames none did, and a reader of many keys may stop here.
  bool AnyKeyDown() const { return down_.any(); }
  float GetGamepadAxis(GamepadAxis axis) const;

  // The keys behind the virtual controls. Set between frames (a held key that leaves a control
  // simply stops counting for it).
  const KeyBindings& bindings() const { return bindings_; }
  void setBindings(const KeyBindings& bindings) { bindings_ = bindings; }

  // Everything applied this frame, in order; valid until the next frame's OnInput.
  std::span<const InputEvent> frameEvents() const { return frameEvents_; }
  std::span<const PointerEvent> pointerEvents() const { return pointerEvents_; }
  std::span<const ScreenButtonEvent> screenButtonEvents() const { return screenButtonEvents_; }

  // Listeners hear every applied event during OnInput; events they feed while hearing one are
  // applied in the same frame, after the events already queued, and marked derived.
  void AddListener(InputListener* listener);
  void RemoveListener(InputListener* listener);
  void AddSource(InputSource* source);
  void RemoveSource(InputSource* source);

  // Whether the latest press came from the keyboard or a pad (a key, a pad button, the stick
  // leaning past kKeysInUseStick) rather than a pointer or a named screen press; false until the
  // first press. It outlives scenes, so a level started from the keyboard starts keyboard-first.
  static constexpr float kKeysInUseStick = 0.5f;
  bool keysInUse() const { return keysInUse_; }

  // Whether the game runs on a phone. Desktop builds never do; the app may switch it on to try
  // the phone controls (the touch widgets read it alongside their own test setting).
  bool mobilePlatform() const { return mobilePlatform_; }
  void setMobilePlatform(bool mobile) { mobilePlatform_ = mobile; }

  // ---- feeding (back ends, scripts, tests) ----
  void Feed(const InputEvent& event);
  void FeedKey(Key key, bool down);
  void FeedGamepadAxis(GamepadAxis axis, float value);
  void FeedPointer(PointerEventType type, int pointerId, Vector2 position);
  void FeedScreenButton(std::string_view name, bool pressed);
  // Queues the release of every key and button held and zeroes the pad's axes (focus lost,
  // pad unplugged: gamepadOnly), so nothing stays stuck down.
  void ReleaseAll(bool gamepadOnly = false);

  // Small, reused pointer ids for fingers: the lowest free id from 0 while a finger is down.
  // nullopt when all kMaxTouches ids are taken (that finger is ignored) or the finger is unknown.
  std::optional<int> AcquireTouchId(int64_t device, int64_t finger);
  std::optional<int> FindTouchId(int64_t device, int64_t finger) const;
  void ReleaseTouchId(int64_t device, int64_t finger);

  // The key a name stands for in scripts: a key name, or a virtual button's first default key
  // ("Jump" is Space, so keyboard adapters that watch Space see scripted jumps too), never the
  // player's bindings, so a script plays the same everywhere.
  static Key ResolveKeyOrButton(std::string_view name);

  // ---- frame ----
  void OnInput(World& world) override;
  // OnInput without a world: applies the queued events as the frame at unscaledTime.
  void BeginFrame(double unscaledTime);
  void setLog(Log* log) { log_ = log; }

 private:
  static constexpr int kButtonCount = 4;
  static constexpr int kAxisCount = 2;
  static bool Valid(Key k) { return k != Key::None && static_cast<int>(k) < kKeyCount; }
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  Key LookUpKey(std::string_view name) const;
  // The button's number, or -1 after saying the name is unknown.
  int KnownButton(std::string_view name) const;
  bool ButtonHeld(int button) const;
  bool Apply(const InputEvent& e);
  std::string_view Intern(std::string_view name);
  void ReportUnknown(const char* what, std::string_view name) const;

  KeyBindings bindings_;
  std::bitset<kKeyCount> held_, down_, up_;
  std::array<bool, kButtonCount> buttonDown_{}, buttonUp_{};
  std::array<float, kGamepadAxisCount> axes_{};
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> frameEvents_;
  std::vector<PointerEvent> pointerEvents_;
  std::vector<ScreenButtonEvent> screenButtonEvents_;
  std::vector<InputListener*> listeners_;
  std::vector<InputSource*> sources_;
  // Screen button names seen so far, interned so events carry views: a node set keeps each text in
  // place as it grows, and looks a name up in constant time however many a script names.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
  struct Touch {
    bool used = false;
    int64_t device = 0, finger = 0;
  };
  std::array<Touch, kMaxTouches> touches_{};
  bool keysInUse_ = false;
  bool dispatching_ = false;
  bool listenersRemoved_ = false;
  bool mobilePlatform_;
  Log* log_ = nullptr;
  mutable std::vector<std::string> reported_;
};

}  // namespace bv

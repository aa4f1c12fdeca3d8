// The menus and the pause played without a pointer, as SDL delivers a keyboard and a game pad: the
// real Home and Game scenes in process, fed through the SDL back end (key events by scancode,
// a virtual controller plugged in through SDL's virtual joystick).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameRuntime.h"
#include "game/flow/Static.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/AppLifecycle.h"
#include "platform/input/Input.h"
#include "platform/input/backend/SdlInputSource.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/GameRun.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

struct Live {
  explicit Live(const std::string& scene = "Home") {
    Static::ResetToInitialValues();
    save = test::FreshTempDir("controls-journey");
    store = KeyValueStore::Open(save, log);
    store->SetInt("FirstTimeStart", 0);
    app::RuntimeOptions options;
    options.contentRoot = std::string(BRENVOLT_SOURCE_TESTS) + "/../content";
    options.store = store.get();
    options.deterministicLoads = true;
    options.audioDevice = std::make_unique<SilentAudioDevice>();
    options.launch.requestedLevel = 0;
    std::string error;
    runtime = app::GameRuntime::Create(std::move(options), log, error);
    EXPECT_TRUE(runtime) << error;
    EXPECT_TRUE(runtime->LoadFirstScene(scene, error)) << error;
    runtime->Run(0.5);
  }
  ~Live() {
    runtime.reset();
    Static::ResetToInitialValues();
    fs::remove_all(save);
  }
  World& world() { return runtime->world(); }
  bool Shown(std::string_view name) {
    SceneObject* o = runtime->ui().FindElement(world(), name);
    return o && o->activeInHierarchy();
  }
  std::string Focused() {
    Button* b = runtime->focus().focused();
    return b && runtime->focus().visible() ? b->object().name() : "";
  }
  void Feed(const SDL_Event& e) { FeedSdlEvent(runtime->input(), e); }

  Log log;
  fs::path save;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<app::GameRuntime> runtime;
};

enum class Act { Up, Down, Submit, Back, Pause };

// Presses and lets go of what stands for the act, a few frames each way.
using Controller = std::function<void(Live&, Act)>;

// Holds the key in that place, typing `sym`, for `seconds`.
void KeyHold(Live& live, SDL_Scancode code, SDL_Keycode sym, double seconds) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  live.Feed(e);
  live.runtime->Run(seconds);
  e.type = SDL_KEYUP;
  live.Feed(e);
  live.runtime->Run(3.0 / 60);
}

void KeyTap(Live& live, SDL_Scancode code) { KeyHold(live, code, SDL_GetKeyFromScancode(code), 3.0 / 60); }

void Keyboard(Live& live, Act act) {
  switch (act) {
    case Act::Up:
      return KeyTap(live, SDL_SCANCODE_UP);
    case Act::Down:
      return KeyTap(live, SDL_SCANCODE_S);  // WASD works the menus as the arrows do
    case Act::Submit:
      return KeyTap(live, SDL_SCANCODE_RETURN);
    case Act::Back:
    case Act::Pause:
      return KeyTap(live, SDL_SCANCODE_ESCAPE);
  }
}

// A controller plugged in through SDL's virtual joystick: its events reach the game only through
// SDL's queue and the back end, as a real pad's do.
struct VirtualPad {
  VirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      error = SDL_GetError();
      return;
    }
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
      error = SDL_GetError();
      return;
    }
    joystick = SDL_JoystickOpen(index);
    if (!joystick) error = SDL_GetError();
  }
  ~VirtualPad() {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void Pump(Live& live) {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) live.Feed(e);
  }
  void Tap(Live& live, SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    Pump(live);
    live.runtime->Run(3.0 / 60);
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    Pump(live);
    live.runtime->Run(3.0 / 60);
  }
  void Lean(Live& live, Sint16 y) {  // the left stick, SDL's y down
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    Pump(live);
    live.runtime->Run(3.0 / 60);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump(live);
    live.runtime->Run(3.0 / 60);
  }
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  std::string error;
};

// Pausing is also an interstitial's turn: its card takes the focus, and the keys close it like
// any panel.
void DismissAdCard(Live& live, const Controller& press) {
  if (live.Focused() != "AdCardClose") return;
  live.runtime->Run(0.3);  // past the guard against a press meant for what was there before
  press(live, Act::Submit);
}

void RunJourney(Live& live, const Controller& press) {
  ASSERT_EQ(live.world().sceneName(), "Home");
  press(live, Act::Submit);  // the first press shows where the focus is and does nothing else
  EXPECT_EQ(live.Focused(), "start_button");
  EXPECT_EQ(live.world().sceneName(), "Home");
  press(live, Act::Down);
  EXPECT_EQ(live.Focused(), "LevelsButton");
  press(live, Act::Up);
  press(live, Act::Submit);
  live.runtime->Run(1.5);
  ASSERT_EQ(live.world().sceneName(), "Game");

  press(live, Act::Pause);
  DismissAdCard(live, press);
  ASSERT_TRUE(live.Shown("PausePanel"));
  EXPECT_EQ(live.world().time().timeScale(), 0);
  EXPECT_EQ(live.Focused(), "Resume");
  press(live, Act::Back);
  EXPECT_FALSE(live.Shown("PausePanel"));
  EXPECT_EQ(live.world().time().timeScale(), 1);

  press(live, Act::Pause);
  DismissAdCard(live, press);
  ASSERT_TRUE(live.Shown("PausePanel"));
  press(live, Act::Down);
  press(live, Act::Down);
  EXPECT_EQ(live.Focused(), "Home");
  press(live, Act::Submit);
  live.runtime->Run(1.5);
  EXPECT_EQ(live.world().sceneName(), "Home");
}

TEST(ControlsJourney, TheKeyboardAloneGoesHomeToALevelPausesResumesAndBackHome) {
  Live live;
  RunJourney(live, &Keyboard);
}

TEST(ControlsJourney, AVirtualGamePadPluggedInDoesTheSameJourney) {
  Live live;
  VirtualPad pad;
  ASSERT_TRUE(pad.error.empty()) << pad.error;
  pad.Pump(live);  // the device-added event: the back end opens the controller
  RunJourney(live, [&pad](Live& l, Act act) {
    switch (act) {
      case Act::Up:
        return pad.Tap(l, SDL_CONTROLLER_BUTTON_DPAD_UP);
      case Act::Down:
        return pad.Lean(l, 32767);  // the stick moves the focus as the d-pad does
      case Act::Submit:
        return pad.Tap(l, SDL_CONTROLLER_BUTTON_A);
      case Act::Back:
        return pad.Tap(l, SDL_CONTROLLER_BUTTON_B);
      case Act::Pause:
        return pad.Tap(l, SDL_CONTROLLER_BUTTON_START);
    }
  });
}

TEST(ControlsJourney, OnAzertyTheKeysInWasdsPlacesRunTheCharacter) {
  Live live("Game");
  live.runtime->Run(1.0);
  SceneObject* player = live.world().FindObject("Player");
  ASSERT_TRUE(player);
  auto x = [&] { return player->transform().position().x; };
  struct Case {
    const char* what;
    SDL_Scancode code;
    SDL_Keycode azerty;
    int direction;  // of the run: +1, -1 or 0
  } cases[] = {
      {"D's place, types d", SDL_SCANCODE_D, SDLK_d, 1},
      {"A's place, types q", SDL_SCANCODE_A, SDLK_q, -1},
      {"Q's place, types a", SDL_SCANCODE_Q, SDLK_a, 0},
  };
  for (const Case& c : cases) {
    live.runtime->Run(0.5);  // come to rest
    const float before = x();
    KeyHold(live, c.code, c.azerty, 0.6);
    const float moved = x() - before;
    if (c.direction == 0) {
      EXPECT_NEAR(moved, 0, 0.05) << c.what;
    } else {
      EXPECT_GT(moved * static_cast<float>(c.direction), 0.5f) << c.what;
    }
  }
}

TEST(ControlsJourney, LosingTheWindowFocusPausesTheLevelAndTheSound) {
  Live live("Game");
  live.runtime->Run(1.0);
  live.runtime->lifecycle().Pause();
  live.runtime->Run(2.0 / 60);
  EXPECT_TRUE(live.Shown("PausePanel"));
  EXPECT_EQ(live.world().time().timeScale(), 0);
  EXPECT_TRUE(live.runtime->audio().paused());
  live.runtime->lifecycle().Resume();  // back in the window: the sound plays, the game waits
  live.runtime->Run(2.0 / 60);
  EXPECT_FALSE(live.runtime->audio().paused());
  EXPECT_TRUE(live.Shown("PausePanel"));
}

}  // namespace
}  // namespace bv

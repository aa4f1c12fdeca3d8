// The on-screen controls prefab in a scene with the player's input and the keyboard adapter:
// both paths drive PlayerInput, and a screen press is not undone by the adapter.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/player/InputKeyboard.h"
#include "game/player/PlayerInput.h"
#include "game/ui/OnScreenControls.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/input/backend/SdlInputSource.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/content/TempContent.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bv {
namespace {

using test::UiRig;

// Returns the bytes of a file from the project's own content folder, read in binary so nothing is
// translated. A file that cannot be opened gives an empty string.
std::string ReadContent(const std::string& relative) {
  std::ifstream in(std::string(BRENVOLT_SOURCE_CONTENT) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a small content folder holding the real prefab and its sprite plus a scene written here,
// loads that scene, and looks up the two components the tests read. Failures use EXPECT because
// gtest's ASSERT macros return from the function and cannot be used in a constructor; a failed
// load can leave player null, so some tests assert it first.
struct ControlsScene {
  ControlsScene() : library(files.root()), loader(library) {
    for (const char* file : {"prefabs/ui/OnScreenControls.json", "sprites/ui/round_button.svg"})
      files.Write(file, ReadContent(file));
    files.Write("scenes/Game.json", R"({"objects": [
      {"id": "player", "name": "Player", "components": [{"type": "PlayerInput"}]},
      {"id": "keyboard", "name": "Keyboard", "components": [{"type": "InputKeyboard", "settings": {"playerInput": {"ref": "player"}}}]},
      {"prefab": "prefabs/ui/OnScreenControls.json", "components": [
        {"type": "OnScreenControls", "settings": {"playerInput": {"ref": "player"}, "keyboard": {"ref": "keyboard"}}}]}
    ]})");
    rig.world.SetSceneLoader(&loader);
    std::string error;
    EXPECT_TRUE(rig.world.LoadSceneNow("Game", &error)) << error;
    player = rig.world.FindComponent<PlayerInput>();
    keyboard = rig.world.FindComponent<InputKeyboard>(true);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) rig.Frame();
  }

  // Order matters: library is built from files.root(), loader from library, and rig, whose world
  // is given a pointer to loader, comes after them and so is destroyed before them.
  test::TempContent files;
  ContentLibrary library;
  ContentSceneLoader loader;
  UiRig rig;
  PlayerInput* player = nullptr;
  InputKeyboard* keyboard = nullptr;
};

// Rectangles are x, y, width, height on a 1280 x 720 interface with y growing downwards. All three
// end at 688 (568 + 120, 560 + 128), 32 above the bottom edge, and the outer ones keep 20 from the
// sides: 1132 + 128 = 1260.
TEST(OnScreenControlsPrefab, ButtonsSitInTheCornersWithinThumbReachClearOfTheBottomStrip) {
  ControlsScene scene;
  scene.Frames();
  struct Case {
    const char* name;
    ScreenRect rect;
  } cases[] = {
      {"left_button", {20, 568, 120, 120}},
      {"right_button", {156, 568, 120, 120}},
      {"jump_button", {1132, 560, 128, 128}},
  };
  for (const Case& c : cases) {
    SceneObject* o = scene.rig.ui.FindElement(scene.rig.world, c.name);
    ASSERT_TRUE(o) << c.name;
    ScreenRect r = o->GetComponent<UiRect>()->screenRect();
    EXPECT_EQ(r.x, c.rect.x) << c.name;
    EXPECT_EQ(r.y, c.rect.y) << c.name;
    EXPECT_EQ(r.width, c.rect.width) << c.name;
  }
}

TEST(OnScreenControlsPrefab, KeyboardAndScreenButtonsBothDriveThePlayer) {
  ControlsScene scene;
  ASSERT_TRUE(scene.player && scene.keyboard);
  Input& input = scene.rig.input;
  PlayerInput& player = *scene.player;
  scene.Frames();

  input.FeedKey(Key::D, true);
  scene.Frames();
  EXPECT_EQ(player.horizontal, 1) << "the keyboard";
  input.FeedKey(Key::D, false);
  scene.Frames();
  EXPECT_EQ(player.horizontal, 0);

  // A held screen direction lasts: the adapter is off while the screen is in use.
  input.FeedScreenButton("left_button", true);
  // Several frames, because an adapter still running with no key down would write 0 over the -1.
  scene.Frames(3);
  EXPECT_EQ(player.horizontal, -1);
  EXPECT_FALSE(scene.keyboard->enabled());
  input.FeedScreenButton("left_button", false);
  scene.Frames();
  EXPECT_EQ(player.horizontal, 0);

  input.FeedScreenButton("jump_button", true);
  scene.Frames();
  EXPECT_TRUE(player.jumpPressed && player.jumpHeld);
  input.FeedScreenButton("jump_button", false);
  scene.Frames();
  EXPECT_FALSE(player.jumpPressed || player.jumpHeld);

  // A finger on the right button, through the pointer path.
  SceneObject* right = scene.rig.ui.FindElement(scene.rig.world, "right_button");
  // The centre is (216, 628). This press has to find the button by position, where the calls above
  // name it.
  Vector2 at = UiRig::Center(*right->GetComponent<UiRect>());
  input.FeedPointer(PointerEventType::Down, 0, at);
  scene.Frames(2);
  EXPECT_EQ(player.horizontal, 1);
  input.FeedPointer(PointerEventType::Up, 0, at);
  scene.Frames();
  EXPECT_EQ(player.horizontal, 0);

  // A key gives the keyboard back in the same frame, and Space's edges reach the adapter.
  input.FeedKey(Key::A, true);
  // One frame does both, so the adapter must be switched on early enough in that frame to read A
  // itself.
  scene.Frames();
  EXPECT_TRUE(scene.keyboard->enabled());
  EXPECT_EQ(player.horizontal, -1);
  input.FeedKey(Key::A, false);
  // Fed together with A's release, so a single frame must show the direction gone and the jump
  // begun.
  input.FeedKey(Key::Space, true);
  scene.Frames();
  EXPECT_EQ(player.horizontal, 0);
  EXPECT_TRUE(player.jumpPressed);
  input.FeedKey(Key::Space, false);
  scene.Frames();
  EXPECT_FALSE(player.jumpPressed || player.jumpHeld);
}

TEST(OnScreenControlsPrefab, KeysOrAPadHideTheButtonsAndTheNextTouchBringsThemBack) {
  ControlsScene scene;
  Input& input = scene.rig.input;
  auto* controls = scene.rig.world.FindComponent<OnScreenControls>();
  auto* group = controls->GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  scene.Frames();
  SceneObject* right = scene.rig.ui.FindElement(scene.rig.world, "right_button");
  const Vector2 at = UiRig::Center(*right->GetComponent<UiRect>());
  // Steps build on one another: nothing is reset between them, so a row's result also depends on
  // what came before. A release alone leaves the state as it was. A stick at 0.1 does not hide the
  // buttons while one at -0.9 does, so the limit lies somewhere in between.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
  } steps[] = {
      {"at first", [] {}, true},
      {"a key", [&] { input.FeedKey(Key::Right, true); }, false},
      {"its release", [&] { input.FeedKey(Key::Right, false); }, false},
      {"a finger", [&] { input.FeedPointer(PointerEventType::Down, 0, at); }, true},
      {"the finger's release", [&] { input.FeedPointer(PointerEventType::Up, 0, at); }, true},
      {"a pad button", [&] { input.FeedKey(Key::GamepadSouth, true); }, false},
      {"the mouse",
       [&] {
         input.FeedPointer(PointerEventType::Down, kMousePointerId, {640, 100});
       },
       true},
      {"a stick resting near the centre", [&] { input.FeedGamepadAxis(GamepadAxis::LeftX, 0.1f); }, true},
      {"the stick leaning", [&] { input.FeedGamepadAxis(GamepadAxis::LeftX, -0.9f); }, false},
      {"a named screen press", [&] { input.FeedScreenButton("jump_button", true); }, true},
  };
  for (const Step& step : steps) {
    step.act();
    scene.Frames();
    EXPECT_EQ(controls->shown(), step.shown) << step.what;
    // Hiding takes the group's alpha to 0 and leaves the buttons in place, which lets the last
    // part of this test press one unseen.
    EXPECT_EQ(group->groupAlpha, step.shown ? 1.f : 0.f) << step.what;
  }
  // Hidden, a button still takes the thumb that brings them back.
  input.FeedScreenButton("jump_button", false);
  // With the jump press gone too, centring the stick leaves the Left key to decide the next state.
  input.FeedGamepadAxis(GamepadAxis::LeftX, 0);
  input.FeedKey(Key::Left, true);
  scene.Frames();
  ASSERT_FALSE(controls->shown());
  input.FeedKey(Key::Left, false);
  // One touch does two things: it shows the controls and, with the same press, drives the player
  // right. It is a different pointer from the mouse, whose press from the table has not been
  // lifted.
  input.FeedPointer(PointerEventType::Down, 1, at);
  scene.Frames(2);
  EXPECT_TRUE(controls->shown());
  EXPECT_TRUE(right->GetComponent<Button>()->pressed());
  EXPECT_EQ(scene.player->horizontal, 1);
}

// A finger follows the direction buttons: rocking from one onto the other switches direction, and
// sliding off both lets go. Jump keeps its finger wherever it goes.
TEST(OnScreenControlsPrefab, AFingerSlidesBetweenTheDirectionButtons) {
  ControlsScene scene;
  ASSERT_TRUE(scene.player);
  Input& input = scene.rig.input;
  scene.Frames();
  auto centre = [&](const char* name) {
    return UiRig::Center(*scene.rig.ui.FindElement(scene.rig.world, name)->GetComponent<UiRect>());
  };
  const Vector2 left = centre("left_button"), right = centre("right_button"), jump = centre("jump_button");
  // The direction centres are at x 80 and 216, so between is 148, inside the 16-wide gap from 140
  // to 156; sky lies far above all three buttons.
  const Vector2 between{(left.x + right.x) / 2, left.y}, sky{640, 100};
  struct Step {
    const char* what;
    PointerEventType type;
    Vector2 at;
    float horizontal;
  } steps[] = {
      {"down on left", PointerEventType::Down, left, -1},
      {"onto right", PointerEventType::Move, right, 1},
      {"back onto left", PointerEventType::Move, left, -1},
      {"into the gap between them", PointerEventType::Move, between, 0},
      {"onto right from the gap", PointerEventType::Move, right, 1},
      {"up into the sky", PointerEventType::Move, sky, 0},
      {"lifted far away", PointerEventType::Up, sky, 0},
  };
  for (const Step& step : steps) {
    // Pointer 3 throughout, with one event per frame, so the expected direction follows from the
    // button under the finger now and not from where it went down.
    input.FeedPointer(step.type, 3, step.at);
    scene.Frames();
    EXPECT_EQ(scene.player->horizontal, step.horizontal) << step.what;
  }

  input.FeedPointer(PointerEventType::Down, 4, jump);
  scene.Frames();
  input.FeedPointer(PointerEventType::Move, 4, sky);
  scene.Frames();
  EXPECT_TRUE(scene.player->jumpHeld) << "jump holds its finger off the button";
  input.FeedPointer(PointerEventType::Up, 4, sky);
  scene.Frames();
  EXPECT_FALSE(scene.player->jumpHeld);
}

// A tap shorter than a frame (down and up in one frame's events) is a press for that frame: fed
// to Input directly, and as SDL finger events on a window of the interface's size.
TEST(OnScreenControlsPrefab, ATapInsideOneFrameIsNotLost) {
  ControlsScene scene;
  ASSERT_TRUE(scene.player);
  scene.Frames();
  // The dummy driver lets the window be created on a machine without a display; a driver already
  // chosen in the environment is kept.
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // SDL gives finger positions as fractions of the window, so the jump button's centre (1196, 624)
  // is sent as (0.934, 0.867). Down and up carry the same touch and finger ids, which makes them
  // one finger.
  auto finger = [&](Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 11;
    e.tfinger.x = at.x / 1280;
    e.tfinger.y = at.y / 720;
    e.tfinger.windowID = SDL_GetWindowID(window);
    FeedSdlEvent(scene.rig.input, e);
  };
  struct Case {
    const char* button;
    float horizontal;
    bool jump;
  } cases[] = {{"jump_button", 0, true}, {"right_button", 1, false}, {"left_button", -1, false}};
  for (bool sdl : {false, true})
    for (const Case& c : cases) {
      Vector2 at = UiRig::Center(*scene.rig.ui.FindElement(scene.rig.world, c.button)->GetComponent<UiRect>());
      if (sdl) {
        finger(SDL_FINGERDOWN, at);
        finger(SDL_FINGERUP, at);
      } else {
        scene.rig.input.FeedPointer(PointerEventType::Down, 0, at);
        scene.rig.input.FeedPointer(PointerEventType::Up, 0, at);
      }
      // Both events arrive before this frame runs, so a reader of the final state alone would find
      // nothing held; the press has to be remembered for one frame.
      scene.Frames();
      EXPECT_EQ(scene.player->horizontal, c.horizontal) << c.button << (sdl ? " (SDL)" : "") << " in its frame";
      EXPECT_EQ(scene.player->jumpPressed, c.jump) << c.button << (sdl ? " (SDL)" : "") << " in its frame";
      scene.Frames();
      EXPECT_EQ(scene.player->horizontal, 0) << c.button << " released the frame after";
      EXPECT_FALSE(scene.player->jumpPressed || scene.player->jumpHeld) << c.button;
    }
  SDL_DestroyWindow(window);
  // Pairs with the init above; SDL counts the subsystem's users.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace bv

#pragma once
// One world with every back end of the runtime wired in, in frame order: input, asset hand-over,
// content, physics, tweens, animation, audio, rendering; and the services without a phase of their
// own (the store, the sprite and animation libraries, the launch options), all reached through
// world.Service<T>(). The app runs it in a window or headless; scenario tests run it directly.
#include <memory>
#include <optional>
#include <string>

#include "game/flow/LaunchOptions.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/device/Reachability.h"

namespace bv {
class AudioDevice;
class Animation;
class AnimationLibrary;
class AssetLoader;
class ContentLibrary;
class ContentSceneLoader;
class Input;
class KeyValueStore;
class PhysicsWorld;
class Renderer;
class SpriteLibrary;
class UrlOpener;
class Tweener;
class UiSystem;
class Audio;
class AppLifecycle;
class UiFocus;
class SimulatedSdks;
class World;
}  // namespace bv

namespace bv::app {

struct RuntimeOptions {
  std::string contentRoot;
  uint64_t seed = 1;
  // Deterministic: asynchronous loads complete in the next frame.
  bool deterministicLoads = true;
  // No window: the interface lays out only in frames with pointer input to route (drawing a
  // screenshot lays out for itself).
  bool headless = false;
  // Null: the silent device.
  std::unique_ptr<AudioDevice> audioDevice;
  // Not owned; must outlive the runtime. Null: reads give the defaults and writes are dropped.
  KeyValueStore* store = nullptr;
  LaunchOptions launch;
  // Caches of immutable assets to share between runtimes (a benchmark keeps them warm); not owned,
  // must outlive the runtime. Null: the runtime's own.
  SpriteLibrary* sprites = nullptr;
  AnimationLibrary* animations = nullptr;
  // Parsed prefabs, as above; its root must be contentRoot.
  ContentLibrary* content = nullptr;
  // Opens web addresses (the privacy page); not owned, must outlive the runtime. Null: none, and
  // the game says in the log that it cannot open them.
  UrlOpener* urlOpener = nullptr;
  // Where the simulated analytics SDKs append analytics.jsonl; empty: the log only.
  std::string saveDirectory;
  // Overrides the device setting of the reachability service (--network).
  std::optional<NetworkReachability> network;
};

class GameRuntime {
 public:
  // Null with a message when the content's scene list is broken.
  static std::unique_ptr<GameRuntime> Create(RuntimeOptions options, Log& log, std::string& error);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  World& world() { return *world_; }
  Input& input();
  Renderer& renderer();
  UiSystem& ui();
  UiFocus& focus();
  PhysicsWorld& physics() { return *physics_; }
  Tweener& tweener();
  Audio& audio();
  ContentLibrary& content();
  LaunchOptions& launch();
  ContentSceneLoader& scenes();
  AssetLoader& assets();
  SpriteLibrary& sprites();
  AnimationLibrary& animations();
  SimulatedSdks& sdks();
  AppLifecycle& lifecycle();
  // A player at a window closes full-screen ads with the test card's button (a rewarded one once
  // its countdown is over). Off, as created: they also close by themselves after their
  // showSeconds, as headless runs need.
  void SetAdsClosedByPlayer(bool byPlayer);
  const std::string& contentRoot() const { return contentRoot_; }

  // The first scene of the build list when name is empty. False with a message for an unknown
  // scene (unknownScene set) or a content error.
  bool LoadFirstScene(const std::string& name, std::string& error, bool* unknownScene = nullptr);
  void Frame(double realSeconds);
  // Frames of 1/60 s until the run's clock has advanced by seconds.
  void Run(double seconds);

 private:
  struct Systems;
  GameRuntime() = default;
  std::string contentRoot_;
  std::unique_ptr<Systems> systems_;
  std::unique_ptr<World> world_;
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace bv::app

#include "app/GameRuntime.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiSystem.h"

namespace bv::app {

// Made before the world and gone after it: the world's last destruction hooks reach them.
struct GameRuntime::Systems {
  explicit Systems(const std::string& root) : content(root), assets(root), scenes(content) {}
  SpriteLibrary ownSprites;
  AnimationLibrary ownAnimations;
  SpriteLibrary* sprites = &ownSprites;
  AnimationLibrary* animations = &ownAnimations;
  LaunchOptions launch;
  ContentLibrary content;
  AssetLoader assets;
  ContentSceneLoader scenes;
  Input input;
  Tweener tweener;
  Animation animation;
  std::unique_ptr<Audio> audio;
  Renderer renderer;
  UiSystem ui;  // draws through the renderer, so it goes first
};

std::unique_ptr<GameRuntime> GameRuntime::Create(RuntimeOptions options, Log& log, std::string& error) {
  std::unique_ptr<GameRuntime> rt(new GameRuntime());
  rt->contentRoot_ = options.contentRoot;
  rt->systems_ = std::make_unique<Systems>(options.contentRoot);
  Systems& s = *rt->systems_;
  if (!s.scenes.error().empty()) {
    error = s.scenes.error();
    return nullptr;
  }
  if (!options.audioDevice) options.audioDevice = std::make_unique<SilentAudioDevice>();
  s.audio = std::make_unique<Audio>(std::move(options.audioDevice), log);
  if (options.sprites) s.sprites = options.sprites;
  if (options.animations) s.animations = options.animations;
  s.launch = options.launch;

  rt->world_ = std::make_unique<World>(log, options.seed);
  World& w = *rt->world_;
  w.time().setFixedDeltaTime(1.f / 50.f);
  w.SetSceneLoader(&s.scenes);
  s.input.setLog(&log);
  s.assets.setWaitForCompletion(options.deterministicLoads);
  s.ui.setLayoutOnlyForInput(options.headless);
  rt->physics_ = std::make_unique<PhysicsWorld>(w);

  w.Provide(options.store);
  w.Provide(s.sprites);
  w.Provide(s.animations);
  w.Provide(&s.launch);

  // Input first: every later phase of the frame sees this frame's input.
  w.AddSystem(&s.input);
  // The interface takes this frame's pointers before the game reads input.
  w.AddSystem(&s.ui);
  s.ui.setRenderer(&s.renderer);
  w.AddSystem(&s.assets);
  w.AddSystem(&s.content);
  w.AddSystem(rt->physics_.get());
  w.AddSystem(&s.tweener);
  w.AddSystem(&s.animation);
  w.AddSystem(s.audio.get());
  w.AddSystem(&s.renderer);
  return rt;
}

GameRuntime::~GameRuntime() {
  // The physics world is made for its world and leaves it first; its bodies' owners cope.
  if (world_ && physics_) world_->RemoveSystem(physics_.get());
  physics_.reset();
  world_.reset();
  systems_.reset();
}

Input& GameRuntime::input() { return systems_->input; }
Renderer& GameRuntime::renderer() { return systems_->renderer; }
UiSystem& GameRuntime::ui() { return systems_->ui; }
Tweener& GameRuntime::tweener() { return systems_->tweener; }
Audio& GameRuntime::audio() { return *systems_->audio; }
ContentLibrary& GameRuntime::content() { return systems_->content; }
LaunchOptions& GameRuntime::launch() { return systems_->launch; }
ContentSceneLoader& GameRuntime::scenes() { return systems_->scenes; }
AssetLoader& GameRuntime::assets() { return systems_->assets; }
SpriteLibrary& GameRuntime::sprites() { return *systems_->sprites; }
AnimationLibrary& GameRuntime::animations() { return *systems_->animations; }

bool GameRuntime::LoadFirstScene(const std::string& name, std::string& error, bool* unknownScene) {
  std::string scene = name;
  if (unknownScene) *unknownScene = false;
  if (scene.empty()) {
    const auto& build = systems_->scenes.BuildScenes();
    if (build.empty()) {
      error = "the content has no scenes to start with";
      return false;
    }
    scene = build.front();
  }
  if (!world_->HasScene(scene)) {
    error = "no scene named '" + scene + "' in " + contentRoot_ + "/scenes";
    if (unknownScene) *unknownScene = true;
    return false;
  }
  return world_->LoadSceneNow(scene, &error);
}

void GameRuntime::Frame(double realSeconds) { world_->Frame(realSeconds); }

void GameRuntime::Run(double seconds) {
  const double end = world_->time().unscaledTimePrecise() + seconds - 1e-9;
  while (world_->time().unscaledTimePrecise() < end) world_->Frame(1.0 / 60.0);
}

}  // namespace bv::app

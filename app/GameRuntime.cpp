#include "app/GameRuntime.h"

#include "game/camera/CanvasSetting.h"
#include "game/camera/FPSCounterScript.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/core/World.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceConfig.h"
#include "platform/device/backend/SdlSystemMemory.h"
#include "platform/device/backend/SocketConnectivityProbe.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/sdk/SimulatedSdks.h"
#include "platform/sdk/card/AdBannerSystem.h"
#include "platform/sdk/card/AdCardSystem.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"

namespace bv::app {

namespace {
// The game's screen helpers reach the interface toolkit only through these.
void WriteCounterText(SceneObject& object, std::string_view value) {
  // Unchanged text keeps its raster and its string.
  if (Text* text = object.GetComponent<Text>(); text && text->text != value) text->text.assign(value);
}
Component* FindScaler(SceneObject& object) { return object.GetComponent<CanvasScaler>(); }
void SetScalerMatch(Component& scaler, float match) { static_cast<CanvasScaler&>(scaler).matchWidthOrHeight = match; }
const FPSCounterScript::TextWriter kCounterText{&WriteCounterText};
const CanvasSetting::ScalerAccess kScalerAccess{&FindScaler, &SetScalerMatch};

// The window in the background holds every sound, music too, until it comes back; an ad card's
// own hold is left to the card.
class HoldSoundInBackground final : public AppLifecycleListener {
 public:
  HoldSoundInBackground(const std::unique_ptr<Audio>& audio, const AdCardSystem& cards)
      : audio_(audio), cards_(cards) {}
  void OnApplicationPause(bool paused) override {
    if (audio_ && (paused || !cards_.cardUp())) audio_->SetPaused(paused);
  }

 private:
  const std::unique_ptr<Audio>& audio_;
  const AdCardSystem& cards_;
};
}  // namespace

// Made before the world and gone after it: the world's last destruction hooks reach them.
struct GameRuntime::Systems {
  Systems(const std::string& root, ContentLibrary* shared)
      : ownContent(shared ? std::string() : root),
        content(shared ? *shared : ownContent),
        assets(root),
        scenes(content) {}
  SpriteLibrary ownSprites;
  AnimationLibrary ownAnimations;
  SpriteLibrary* sprites = &ownSprites;
  AnimationLibrary* animations = &ownAnimations;
  LaunchOptions launch;
  ContentLibrary ownContent;
  ContentLibrary& content;
  AssetLoader assets;
  ContentSceneLoader scenes;
  Input input;
  Tweener tweener;
  Animation animation;
  std::unique_ptr<Audio> audio;
  Renderer renderer;
  UiSystem ui;    // draws through the renderer, so it goes first
  UiFocus focus;  // draws its frame over the interface's, so after it
  // Device services: a desktop build's stand-ins for the phone's.
  DeviceConfig device;
  ConfiguredReachability reachability;
  AppLifecycle lifecycle;
  std::unique_ptr<SystemMemory> memory;
  SocketConnectivityProbe probe;
  std::unique_ptr<SimulatedSdks> sdks;
  AdCardSystem adCards;
  AdBannerSystem adBanners;
  HoldSoundInBackground holdSound{audio, adCards};
};

std::unique_ptr<GameRuntime> GameRuntime::Create(RuntimeOptions options, Log& log, std::string& error) {
  std::unique_ptr<GameRuntime> rt(new GameRuntime());
  rt->contentRoot_ = options.contentRoot;
  rt->systems_ = std::make_unique<Systems>(options.contentRoot, options.content);
  Systems& s = *rt->systems_;
  s.assets.setMemo(&s.content.assetDocuments());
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
  s.ui.UseDisplayFonts(options.contentRoot + "/fonts");
  rt->physics_ = std::make_unique<PhysicsWorld>(w);

  w.Provide(options.store);
  w.Provide(s.sprites);
  w.Provide(s.animations);
  w.Provide(&s.launch);
  w.Provide(&kCounterText);
  w.Provide(&kScalerAccess);
  w.Provide(options.urlOpener);

  // Input first: every later phase of the frame sees this frame's input.
  w.AddSystem(&s.input);
  // The interface takes this frame's pointers before the game reads input.
  w.AddSystem(&s.ui);
  s.ui.setRenderer(&s.renderer);
  // Keys and pads on the interface, once the pointers have had their turn.
  w.AddSystem(&s.focus);
  s.focus.setRenderer(&s.renderer);
  w.AddSystem(&s.assets);
  w.Provide(&s.content);
  w.AddSystem(rt->physics_.get());
  w.AddSystem(&s.tweener);
  w.AddSystem(&s.animation);
  w.AddSystem(s.audio.get());
  w.AddSystem(&s.renderer);

  // Nothing calls these yet at start-up: they read their settings and wait, logging nothing.
  s.device = DeviceConfig::Read(options.contentRoot, log);
  s.reachability.set(options.network.value_or(s.device.network));
  if (s.device.memoryMegabytes > 0)
    s.memory = std::make_unique<FixedSystemMemory>(s.device.memoryMegabytes);
  else
    s.memory = std::make_unique<SdlSystemMemory>();
  w.Provide<Reachability>(&s.reachability);
  w.Provide(&s.lifecycle);
  s.lifecycle.AddListener(&s.holdSound);
  w.Provide<SystemMemory>(s.memory.get());
  w.Provide<ConnectivityProbe>(&s.probe);
  w.Provide(&s.device);
  // Seeded from the run's seed, never from the world's generator: the game's draws stay as they were.
  s.sdks = std::make_unique<SimulatedSdks>(w, SdkConfig::Read(options.contentRoot, log), options.saveDirectory,
                                           options.seed);
  s.sdks->Install();
  w.AddSystem(&s.adCards);  // after the SDKs' frame system: a card shows in the frame its ad starts
  w.AddSystem(&s.adBanners);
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
UiFocus& GameRuntime::focus() { return systems_->focus; }
Tweener& GameRuntime::tweener() { return systems_->tweener; }
Audio& GameRuntime::audio() { return *systems_->audio; }
ContentLibrary& GameRuntime::content() { return systems_->content; }
LaunchOptions& GameRuntime::launch() { return systems_->launch; }
ContentSceneLoader& GameRuntime::scenes() { return systems_->scenes; }
AssetLoader& GameRuntime::assets() { return systems_->assets; }
SpriteLibrary& GameRuntime::sprites() { return *systems_->sprites; }
AnimationLibrary& GameRuntime::animations() { return *systems_->animations; }
SimulatedSdks& GameRuntime::sdks() { return *systems_->sdks; }
AppLifecycle& GameRuntime::lifecycle() { return systems_->lifecycle; }
void GameRuntime::SetAdsClosedByPlayer(bool byPlayer) {
  systems_->sdks->SetClosedByPlayer(byPlayer);
  systems_->adCards.SetClosedByPlayer(byPlayer);
}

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
  // The world looks for the scene before it unloads anything: asked again here only when the load
  // failed, to tell a missing scene from a broken one.
  if (world_->LoadSceneNow(scene, &error)) return true;
  if (!world_->HasScene(scene)) {
    error = "no scene named '" + scene + "' in " + contentRoot_ + "/scenes";
    if (unknownScene) *unknownScene = true;
  }
  return false;
}

void GameRuntime::Frame(double realSeconds) { world_->Frame(realSeconds); }

void GameRuntime::Run(double seconds) {
  const double end = world_->time().unscaledTimePrecise() + seconds - 1e-9;
  while (world_->time().unscaledTimePrecise() < end) world_->Frame(1.0 / 60.0);
}

}  // namespace bv::app

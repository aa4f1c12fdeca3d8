// The animation phase of a level frame on its own: the player's figure (the shipped controller on
// a bare joint hierarchy at its paths) going through the states a level run shows, with their
// fades, and a level's spinning coins, most of them switched off as a level keeps far ones.
// Each iteration is one world frame of 1/60 s; BM_AnimatorParameters is one frame's parameter writes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/AnimatableSprite.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace bv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Takes sprites and keeps nothing, so the frames measure the animation alone.
class BenchSprite : public Component, public AnimatableSprite {
  BV_COMPONENT(BenchSprite)
 public:
  void SetSpriteByPath(const std::string& path) override { benchmark::DoNotOptimize(path.data()); }
};
BV_DEFINE_COMPONENT(BenchSprite)
void BenchSprite::Describe(TypeBuilder<BenchSprite>&) {}

// The object at path below root, made with every object on the way.
SceneObject& MakePath(World& world, SceneObject& root, const std::string& path) {
  SceneObject* at = &root;
  size_t begin = 0;
  while (begin < path.size()) {
    const size_t end = std::min(path.find('/', begin), path.size());
    const std::string name = path.substr(begin, end - begin);
    SceneObject* next = at->Find(name);
    if (!next) next = world.CreateObject(name, at);
    at = next;
    begin = end + 1;
  }
  return *at;
}

struct AnimationWorld {
  AnimationWorld() {
    world.AddSystem(&animation);
    world.Provide(&library);
  }
  Animation animation;  // outlives the world
  AnimationLibrary library;
  Log log;
  World world{log};
};

// The shipped player controller, or null with the benchmark skipped.
std::shared_ptr<const AnimatorController> PlayerController(AnimationWorld& w, benchmark::State& state) {
  std::string error;
  auto controller = w.library.Controller(BRENVOLT_SOURCE_CONTENT, "anim/player/player.json", error);
  if (!controller) state.SkipWithError(error.c_str());
  return controller;
}

void BM_AnimationPlayerRig(benchmark::State& state) {
  AnimationWorld w;
  auto controller = PlayerController(w, state);
  if (!controller) return;
  SceneObject* visual = w.world.CreateObject("Visual");
  for (const AnimationChannel& c : controller->channels()) MakePath(w.world, *visual, c.path);
  auto* animator = visual->AddComponent<Animator>();
  animator->SetController(controller);
  w.world.Frame(kFrame);
  // About a second in each, faded into as the controller's transitions do.
  const char* const kStates[] = {"Run", "Jump", "Fall", "Run", "Idle", "Victory"};
  size_t frame = 0;
  for (auto _ : state) {
    if (frame % 60 == 0) animator->CrossFade(kStates[(frame / 60) % std::size(kStates)], 0.1f);
    w.world.Frame(kFrame);
    ++frame;
  }
}
BENCHMARK(BM_AnimationPlayerRig);

// The parameters the player's figure is fed every frame, by id, as the game sets them.
void BM_AnimatorParameters(benchmark::State& state) {
  AnimationWorld w;
  auto controller = PlayerController(w, state);
  if (!controller) return;
  auto* animator = w.world.CreateObject("Visual")->AddComponent<Animator>();
  animator->SetController(controller);
  const char* const kBools[] = {"isHanging", "isOnGround", "isInAir", "isClimbing", "isMonkeyBarTravel", "zeroSpeed"};
  std::vector<int> bools;
  for (const char* name : kBools) bools.push_back(Animator::StringToHash(name));
  const int fall = Animator::StringToHash("verticalVelocity"), speed = Animator::StringToHash("speed");
  float v = 0;
  for (auto _ : state) {
    v += 0.25f;
    for (size_t i = 0; i < bools.size(); ++i) animator->SetBool(bools[i], (static_cast<int>(v) >> i) & 1);
    animator->SetFloat(fall, v);
    animator->SetFloat(speed, -v);
    benchmark::DoNotOptimize(animator);
  }
}
BENCHMARK(BM_AnimatorParameters);

void BM_AnimationCoins(benchmark::State& state) {
  AnimationWorld w;
  std::string error;
  auto clip = w.library.Clip(BRENVOLT_SOURCE_CONTENT, "anim/items/coin_spin.clip.json", error);
  if (!clip) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<SceneObject*> coins;
  for (int i = 0; i < 72; ++i) {
    SceneObject* coin = w.world.CreateObject("Coin");
    w.world.CreateObject("Visual", coin)->AddComponent<BenchSprite>();
    coin->AddComponent<ClipPlayer>()->SetClip(clip);
    coins.push_back(coin);
  }
  w.world.Frame(kFrame);
  // One in five near enough to be kept on.
  for (size_t i = 0; i < coins.size(); ++i)
    if (i % 5 != 0) coins[i]->SetActive(false);
  for (auto _ : state) w.world.Frame(kFrame);
}
BENCHMARK(BM_AnimationCoins);

}  // namespace
}  // namespace bv

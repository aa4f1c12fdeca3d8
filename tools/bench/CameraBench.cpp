// One late update of the Game scene's follow camera with its ground probes, over a strip of 100
// ground tiles with a pit: the character standing still (/0, as for the whole stretch after a
// level's finish) and running (/1, new rays every frame).
// And one fixed step of the Game scene's three parallax layers under their common parent, the
// camera resting (/0) and moving (/1).
#include <benchmark/benchmark.h>

#include <array>

#include "game/camera/CameraController.h"
#include "game/camera/Parallax.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {
namespace {

void BM_CameraFollow(benchmark::State& state) {
  const bool running = state.range(0) != 0;
  Log log;
  World world(log);
  PhysicsWorld physics(world);
  world.AddSystem(&physics);
  const int ground = world.layers().NameToLayer("Ground");
  for (int i = 0; i < 100; ++i) {
    if (i % 10 == 9) continue;  // a pit every 20 units
    SceneObject* tile = world.CreateObject("tile");
    tile->setLayer(ground);
    tile->transform().setPosition({2.f * static_cast<float>(i), -0.5f, 0});
    world.BeginBatch();
    tile->AddComponent<BoxCollider2D>()->size = {2, 1};
    world.CommitBatch();
  }
  SceneObject* player = world.CreateObject("Player");
  player->SetActive(false);  // only its flags are read
  PlayerMovement* movement = player->AddComponent<PlayerMovement>();
  SceneObject* o = world.CreateObject("Main Camera");
  o->AddComponent<Camera>();
  CameraController* camera = o->AddComponent<CameraController>();
  // As the Game scene sets it.
  camera->playerTarget = player;
  camera->finalOffset = {0, 1.6f, 0};
  camera->dampTime = 0.2f;
  camera->minCamSize = camera->maxCamSize = 6.5f;
  camera->minHeight = 4.5f;
  camera->verticalDeadZone = 4.6f;
  camera->lookAhead = 4;
  camera->lookAheadSpeed = 8;
  camera->feetLowest = 0.34f;
  camera->headHighest = 0.85f;
  camera->groundProbe = 8;
  camera->groundProbeDepth = 10;
  camera->groundMask = LayerMask{1u << ground};
  camera->cameraSettings = {{12, 6.5f, -10}, 6.5f};
  player->transform().setPosition({30, 0, 0});
  for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);  // the tiles rest
  float x = 30;
  for (auto _ : state) {
    if (running) {
      x = x > 170 ? 30 : x + 0.13f;
      player->transform().setPosition({x, 0, 0});
      movement->lastGroundPosition = {x, 0, 0};
    }
    camera->LateUpdate();
  }
  world.RemoveSystem(&physics);
}
BENCHMARK(BM_CameraFollow)->Arg(0)->Arg(1);

void BM_ParallaxStep(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  Log log;
  World world(log);
  SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->setTag("MainCamera");
  cameraObject->transform().setPosition({12, 6.5f, -10});
  cameraObject->AddComponent<Camera>();
  SceneObject* background = world.CreateObject("Background");
  const std::array<float, 3> effects{0.8f, 0.55f, 0.9f};
  std::array<Parallax*, 3> layers{};
  for (size_t i = 0; i < layers.size(); ++i) {
    SceneObject* o = world.CreateObject("Layer", background);
    o->transform().setLocalPosition({0, 5 + static_cast<float>(i), 0});
    o->AddComponent<SpriteRenderer>()->size = {20.48f, 10};
    layers[i] = o->AddComponent<Parallax>();
    layers[i]->_parallaxOrientation = ParallaxOrientation::CanMoveHorizontal;
    layers[i]->parallaxEffectX = effects[i];
  }
  world.Frame(world.time().fixedDeltaTime());  // starts the layers
  float x = 12;
  for (auto _ : state) {
    if (moving) {
      x = x > 300 ? 12 : x + 0.1f;
      cameraObject->transform().setPosition({x, 6.5f, -10});
    }
    for (Parallax* layer : layers) layer->FixedUpdate();
  }
}
BENCHMARK(BM_ParallaxStep)->Arg(0)->Arg(1);

}  // namespace
}  // namespace bv

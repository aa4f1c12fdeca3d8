#pragma once
// The crowded map levels/busy.tmj placed in a headless runtime with the character: ten lifts
// always on the move, four arrow launchers stacked at the end of a lane of goo, and five each of
// spring pads, sand blocks and crates. The character runs back and forth through the goo and the
// arrows. Shared by the benchmark of a level's physics step and the test that its steps allocate
// nothing.
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace bench {

class BusyLevel {
 public:
  static constexpr double kStep = 1.0 / 50.0;
  static constexpr const char* kMap = "levels/busy.tmj";

  BusyLevel() {
    bv::app::RuntimeOptions options;
    options.contentRoot = BRENVOLT_SOURCE_CONTENT;
    options.headless = true;
    runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
    if (!runtime) return;
    bv::World& world = runtime->world();
    world.layers().Define("Player");  // a scene would name it; there is none
    std::ifstream in(std::string(BRENVOLT_SOURCE_CONTENT) + "/" + kMap);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false, true);
    bv::TiledMap map = bv::TiledMapReader(runtime->content()).Read(kMap, document);
    if (!map.ok() || !runtime->content().Instantiate(world, map.prefab())) {
      error = "cannot place " + std::string(kMap) + ": " + map.error();
      return;
    }
    bv::SceneObject* character =
        runtime->content().Instantiate(world, "prefabs/Player.json", nullptr, bv::Vector3{3, 4, 0}, &error);
    if (!character) return;
    player = character->GetComponent<bv::PlayerMovement>();
    input = character->GetComponent<bv::PlayerInput>();
    if (!player || !input) error = "the character has no PlayerMovement or PlayerInput";
  }

  bool ok() const { return error.empty(); }

  // Right for two seconds, left for two, jumping once a second.
  void Steer() {
    input->horizontal = (step_ / 100) % 2 == 0 ? 1.f : -1.f;
    if (step_ % 50 == 0) input->OnJumpDown();
    if (step_ % 50 == 25) input->OnJumpUp();
    ++step_;
  }

  // For runs longer than the level lasts: every 8 s the character is put back where it started,
  // at rest, so it keeps running through the crowd instead of falling off somewhere in the end.
  void KeepInPlay() {
    if (step_ % 400 != 0) return;
    if (auto* body = player->GetComponent<bv::Rigidbody2D>()) {
      body->setPosition({3, 4});
      body->setVelocity({0, 0});
    }
  }

  // Whole frames of one fixed step each, steering, for seconds of game time.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kStep) {
      Steer();
      runtime->Frame(kStep);
    }
  }

  // Every live component of type T in the level.
  template <typename T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (bv::SceneObject* root : runtime->world().roots())
      if (!root->destroyed()) root->GetComponentsInChildren(out);
    return out;
  }

  std::string error;
  bv::Log log;
  std::unique_ptr<bv::app::GameRuntime> runtime;
  bv::PlayerMovement* player = nullptr;
  bv::PlayerInput* input = nullptr;

 private:
  int step_ = 0;
};

}  // namespace bench

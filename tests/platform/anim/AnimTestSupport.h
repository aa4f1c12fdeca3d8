#pragma once
// Shared pieces of the animation tests: a world with the Animation system, components that
// record clip events and sprite or opacity writes, and a bind context over the test fixtures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatableOpacity.h"
#include "platform/anim/AnimatableSprite.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/FakeBindContext.h"

namespace bv::test {

// Records clip events as "Name@frame".
class AnimEventSink : public Component {
  BV_COMPONENT(AnimEventSink)
 public:
  std::vector<std::string> calls;
  int Count(const std::string& name) const;
  void Begin() { Note("Begin"); }
  void Middle() { Note("Middle"); }
  void End() { Note("End"); }
  // What a countdown's last frame does: switches its own animator off.
  void Stop();
  // Jumps the object's animator to the state "Quiet".
  void Jump();

 private:
  void Note(const char* name) { calls.push_back(std::string(name) + "@" + std::to_string(time().frameCount())); }
};

// Counts the events Middle and End without allocating.
class AnimEventCounter : public Component {
  BV_COMPONENT(AnimEventCounter)
 public:
  int calls = 0;
  void Middle() { ++calls; }
  void End() { ++calls; }
};

// Stands in for a sprite renderer.
class FakeSprite : public Component, public AnimatableSprite, public AnimatableOpacity {
  BV_COMPONENT(FakeSprite)
 public:
  std::vector<std::string> sprites;
  float opacity = 1;
  void SetSpriteByPath(const std::string& path) override { sprites.push_back(path); }
  void SetOpacity(float o) override { opacity = o; }
};

struct TestBindContext : FakeBindContext {
  explicit TestBindContext(World& w) : FakeBindContext(w, BRENVOLT_TEST_FIXTURES) {}
};

std::shared_ptr<const AnimatorController> ParseController(const std::string& json);

class AnimWorldTest : public ::testing::Test {
 protected:
  AnimWorldTest() {
    world.AddSystem(&animation);
    world.Provide(&library);
  }
  Animation animation;  // outlives the world, which tells it about the unload
  AnimationLibrary library;
  Log log;
  World world{log};
};

}  // namespace bv::test

#pragma once
// A headless game runtime over the shipped content, for scenario tests: build a small level in
// code (or load a scene), drive keys, run frames, read the result.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/store/KeyValueStore.h"

namespace bv::test {

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  World& world() { return runtime->world(); }
  void LoadScene(const std::string& name);
  // A static box on the "Ground" layer spanning [x0, x1] x [y0, y1].
  SceneObject* Ground(float x0, float x1, float y0, float y1);
  SceneObject* Spawn(const std::string& prefab, Vector3 position);
  void Press(Key key) { runtime->input().FeedKey(key, true); }
  void Release(Key key) { runtime->input().FeedKey(key, false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { runtime->Run(s); }

  Log log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  std::unique_ptr<app::GameRuntime> runtime;
};

}  // namespace bv::test

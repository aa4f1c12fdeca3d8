/*
 * Builds a fresh runtime on the fixture's own store for each test and fills its world on request.
 * The helpers all reach through runtime, so they work only between SetUp and TearDown.
 */
#include "tests/support/RuntimeFixture.h"

#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider2D.h"

namespace bv::test {

void RuntimeFixture::SetUp() {
  app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  options.store = store.get();
  std::string error;
  runtime = app::GameRuntime::Create(std::move(options), log, error);
  ASSERT_TRUE(runtime) << error;
  world().layers().Define("Player");
}

void RuntimeFixture::TearDown() { runtime.reset(); }

void RuntimeFixture::LoadScene(const std::string& name) {
  std::string error;
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(runtime->LoadFirstScene(name, error)) << error;
}

SceneObject* RuntimeFixture::Ground(float x0, float x1, float y0, float y1) {
  SceneObject* o = world().CreateObject("ground");
  o->setLayer(world().layers().NameToLayer("Ground"));
  // The object sits at the midpoint and the box takes the full span: x0 = 2, x1 = 6 gives centre
  // 4, width 4.
  o->transform().setPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = {x1 - x0, y1 - y0};
  box->Refresh();
  return o;
}

SceneObject* RuntimeFixture::Spawn(const std::string& prefab, Vector3 position) {
  std::string error;
  SceneObject* o = runtime->content().Instantiate(world(), prefab, nullptr, position, &error);
  EXPECT_NE(o, nullptr) << error;
  return o;
}

}  // namespace bv::test

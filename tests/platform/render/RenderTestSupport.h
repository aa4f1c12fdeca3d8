#pragma once
// Small helpers shared by the render tests: a world with an offscreen back end and a renderer,
// and a content binding context that records errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "tests/support/FakeBindContext.h"

namespace bv::test {

inline const std::string kContent = BRENVOLT_SOURCE_CONTENT;

struct RecordingBindContext : FakeBindContext {
  explicit RecordingBindContext(World& world) : FakeBindContext(world, kContent) {}
};

// A world drawn into a small offscreen surface by a camera at the origin showing 10 units of height.
struct RenderScene {
  explicit RenderScene(int width = 320, int height = 180) : world(log) {
    std::string error;
    backend = OffscreenBackend::Create(width, height, &error);
    EXPECT_TRUE(backend) << error;
    renderer.setBackend(backend.get());
    world.AddSystem(&renderer);
    world.Provide(&sprites);
    cameraObject = world.CreateObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
  }

  SpriteRenderer* AddSprite(const std::string& name, const std::string& path, Vector3 at,
                            Color color = Color::White()) {
    SceneObject* o = world.CreateObject(name);
    o->transform().setPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprites.Load(kContent, path);
    r->color = color;
    return r;
  }

  // One frame, then the pixels as drawn.
  const PixelBuffer& Draw() {
    world.Frame(1.0 / 60);
    EXPECT_TRUE(backend->ReadPixels(pixels)) << backend->lastError();
    return pixels;
  }

  Rgba8 PixelAtWorld(Vector2 p) const {
    Vector3 s = camera->WorldToScreenPoint(Vector3(p));
    return pixels.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  // The world goes first: it calls its systems as it closes.
  Log log;
  SpriteLibrary sprites;
  std::unique_ptr<OffscreenBackend> backend;
  Renderer renderer;
  World world;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  PixelBuffer pixels;
};

inline constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kMagenta{255, 0, 255, 255};

}  // namespace bv::test

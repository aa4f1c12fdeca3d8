// The offscreen back end drawing 200 sprites from a handful of SVGs into 1280x720, as headless
// screenshots and the software renderer in a window do. The cost is almost all SDL's blending,
// so it follows the pixels covered more than the number of sprites.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/OffscreenBackend.h"

namespace {

const char* const kSvgs[][2] = {
    {"hill.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="160" viewBox="0 0 400 160">
  <path d="M0 160 C80 20 160 10 220 60 C280 110 330 30 400 160 Z" fill="#5cbf4a"/>
  <path d="M0 160 C90 60 170 50 230 90 C290 130 340 80 400 160 Z" fill="#4aa83c"/></svg>)"},
    {"ground.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
  <rect y="20" width="200" height="80" fill="#8a5a2b"/><rect width="200" height="26" rx="10" fill="#66cc33"/></svg>)"},
    {"coin.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <circle cx="32" cy="32" r="30" fill="#f5c518"/><circle cx="32" cy="32" r="21" fill="#ffd84a"/></svg>)"},
    {"spike.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">
  <path d="M0 60 L16 0 L33 60 L50 0 L66 60 L83 0 L100 60 Z" fill="#c0c6cf" stroke="#5a606b" stroke-width="3"/></svg>)"},
    {"cloud.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="180" height="90" viewBox="0 0 180 90">
  <circle cx="50" cy="55" r="32" fill="#ffffff"/><circle cx="95" cy="40" r="38" fill="#ffffff"/>
  <circle cx="135" cy="58" r="28" fill="#ffffff"/></svg>)"},
};

enum class Layout { Level, LevelTurned, Overdraw };

// Level: what one screen of a level shows, 200 sprites covering about one screen's worth of
// pixels (hills and clouds behind, two ground rows and platforms, coins, spikes). LevelTurned:
// the same with a tenth of the coins rotated and some tiles mirrored. Overdraw: 200 sprites of
// the five images scattered at random, about 2.5 screens of pixels, a tenth rotated.
struct Scene {
  explicit Scene(Layout layout) : world(log) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "brenvolt_render_bench";
    std::filesystem::create_directories(dir);
    for (auto& svg : kSvgs) std::ofstream(dir / svg[0]) << svg[1];
    backend = bv::OffscreenBackend::Create(1280, 720);
    renderer.setBackend(backend.get());
    world.AddSystem(&renderer);
    auto* cam = world.CreateObject("camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<bv::Camera>()->orthographicSize = 5;

    bv::Random random(7);
    auto add = [&](int image, bv::Vector3 at, bv::SortingLayer layer = bv::SortingLayer::Default()) {
      auto* o = world.CreateObject("sprite");
      o->transform().setPosition(at);
      auto* r = o->AddComponent<bv::SpriteRenderer>();
      r->sprite = sprites.LoadFile((dir / kSvgs[image][0]).string());
      r->sortingLayer = layer;
      return r;
    };
    bool turned = layout == Layout::LevelTurned;
    if (layout == Layout::Overdraw) {
      for (int i = 0; i < 200; ++i) {
        auto* r = add(i % 5, {random.Range(-9.f, 9.f), random.Range(-5.f, 5.f), 0});
        r->sortingOrder = i % 7;
        if (i % 10 == 3) r->transform().setEulerAngles({0, 0, random.Range(0.f, 360.f)});
        if (i % 10 == 7) r->flipX = true;
        if (i % 20 == 1) r->color = {1, 1, 1, 0.8f};
      }
    } else {
      for (int i = 0; i < 4; ++i) add(0, {-7.f + 4.5f * i, -2.5f, 0}, bv::SortingLayer::Background());
      for (int i = 0; i < 4; ++i) add(4, {-6.f + 4.f * i, 3.2f + 0.4f * (i % 2), 0}, bv::SortingLayer::Background());
      for (int i = 0; i < 36; ++i) {
        float x = i < 18 ? -8.f + 2.f * (i % 9) : -7.f + 0.8f * static_cast<float>(i - 18);
        float y = i < 9 ? -4.5f : i < 18 ? -3.5f : -1.f + (i % 3);
        auto* r = add(1, {x, y, 0});
        r->flipX = turned && i % 4 == 0;
      }
      for (int i = 0; i < 100; ++i) {
        auto* r = add(2, {-8.5f + 0.85f * (i % 20), -2.5f + 0.9f * (i / 20), 0});
        r->sortingOrder = 1;
        if (turned && i % 10 == 0) r->transform().setEulerAngles({0, 0, 9.f * i});
      }
      for (int i = 0; i < 56; ++i) add(3, {-8.5f + 0.31f * i, -2.8f, 0})->sortingOrder = 2;
    }
    world.Frame(1.0 / 60);  // rasterise and make textures once
  }
  // The world goes first: it calls its systems as it closes.
  bv::Log log;
  bv::SpriteLibrary sprites;
  std::unique_ptr<bv::OffscreenBackend> backend;
  bv::Renderer renderer;
  bv::World world;
};

void Run(benchmark::State& state, Layout layout) {
  Scene scene(layout);
  for (auto _ : state) scene.world.Frame(1.0 / 60);
  state.counters["sprites"] = scene.renderer.lastFrame().visible;
}

void BM_RenderLevelFrame200Sprites(benchmark::State& state) { Run(state, Layout::Level); }
void BM_RenderLevelFrame200SpritesSomeTurned(benchmark::State& state) { Run(state, Layout::LevelTurned); }
void BM_RenderOverdrawFrame200Sprites(benchmark::State& state) { Run(state, Layout::Overdraw); }

// The follow camera's zoom: the view size steps by 0.05 a frame between 5 and 6, so every frame
// draws every sprite at a new size.
void BM_RenderLevelFrame200SpritesZooming(benchmark::State& state) {
  Scene scene(Layout::Level);
  auto* camera = bv::Camera::main(scene.world);
  float step = 0.05f;
  for (auto _ : state) {
    if (camera->orthographicSize + step > 6.001f || camera->orthographicSize + step < 4.999f) step = -step;
    camera->orthographicSize += step;
    scene.world.Frame(1.0 / 60);
  }
  state.counters["sprites"] = scene.renderer.lastFrame().visible;
}

}  // namespace

BENCHMARK(BM_RenderLevelFrame200Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelFrame200SpritesSomeTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelFrame200SpritesZooming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOverdrawFrame200Sprites)->Unit(benchmark::kMillisecond);

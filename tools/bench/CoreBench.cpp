// The cost of one frame of the runtime core: 1,000 objects, each with a frame update and a fixed step;
// and 100 such objects beside 400 under an inactive parent, as a scene's hidden panels are.
// And the cost of one service lookup, which components make every frame (input, tweens, physics).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"

namespace bv {
namespace {

class BenchMover : public Component {
  BV_COMPONENT(BenchMover)
 public:
  float phase = 0;
  void Update() override { phase += time().deltaTime(); }
  void FixedUpdate() override {
    Vector3 p = transform().localPosition();
    p.x += 0.01f;
    transform().setLocalPosition(p);
  }
};
BV_DEFINE_COMPONENT(BenchMover)
void BenchMover::Describe(TypeBuilder<BenchMover>&) {}

void BM_CoreFrame1000(benchmark::State& state) {
  Log log;
  World world(log);
  for (int i = 0; i < 1000; ++i) world.CreateObject("o" + std::to_string(i))->AddComponent<BenchMover>();
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CoreFrame1000);

void BM_CoreFrameHiddenPanels(benchmark::State& state) {
  Log log;
  World world(log);
  SceneObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  for (int i = 0; i < 500; ++i)
    world.CreateObject("o" + std::to_string(i), i % 5 == 0 ? nullptr : hidden)->AddComponent<BenchMover>();
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CoreFrameHiddenPanels);

// Ten systems, as many as the app adds; the one looked up is added last.
template <int N>
class BenchSystem final : public WorldSystem {};

template <int... N>
void AddSystems(World& world, std::vector<std::unique_ptr<WorldSystem>>& owned, std::integer_sequence<int, N...>) {
  (..., [&] {
    auto system = std::make_unique<BenchSystem<N>>();
    world.AddSystem(system.get());
    owned.push_back(std::move(system));
  }());
}

void BM_ServiceLookup(benchmark::State& state) {
  Log log;
  std::vector<std::unique_ptr<WorldSystem>> systems;  // outlive the world
  World world(log);
  AddSystems(world, systems, std::make_integer_sequence<int, 10>());
  const World& reader = world;
  for (auto _ : state) benchmark::DoNotOptimize(reader.Service<BenchSystem<9>>());
}
BENCHMARK(BM_ServiceLookup);

}  // namespace
}  // namespace bv

// The cost of one frame of the runtime core: 1,000 objects, each with a frame update and a fixed step.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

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

}  // namespace
}  // namespace bv

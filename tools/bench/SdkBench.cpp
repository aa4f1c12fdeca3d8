// The SDK frame system's share of a frame: a frame with nothing due (almost every frame of a
// level: an ad loads or an event lands a dozen times an attempt), and a frame that hands work to
// the SDK thread and runs its callback on the main thread.
#include <benchmark/benchmark.h>

#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkFrameSystem.h"
#include "platform/sdk/SdkWorker.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_SdkFrameIdle(benchmark::State& state) {
  bv::ManualSdkClock clock;
  bv::MainThreadQueue queue;
  bv::SdkWorker worker;
  bv::SdkFrameSystem frame(worker, queue, clock);
  worker.Schedule(1e9, [] {});  // an ad that loads some day
  for (auto _ : state) {
    clock.Advance(kFrame);
    frame.Pump();
  }
}
BENCHMARK(BM_SdkFrameIdle);

void BM_SdkFrameHandOver(benchmark::State& state) {
  bv::ManualSdkClock clock;
  bv::MainThreadQueue queue;
  bv::SdkWorker worker;
  bv::SdkFrameSystem frame(worker, queue, clock);
  int delivered = 0;
  for (auto _ : state) {
    clock.Advance(kFrame);
    worker.Schedule(clock.Now(), [&] { queue.Post([&] { ++delivered; }); });
    frame.Pump();
  }
  benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_SdkFrameHandOver);

}  // namespace

/*
 * Exercises the three ways work crosses between the SDK thread and the main thread: a queue of
 * callbacks, a flag that merges repeated raises, and a worker that runs scheduled work up to a
 * time horizon. Real threads do the posting, raising and scheduling. Results are read after a
 * join, a drain or AdvanceTo, which is what lets some of them be plain variables.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sdk/HandOverFlag.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkWorker.h"

namespace bv {
namespace {

TEST(MainThreadQueue, CallbacksPostedFromManyThreadsRunOnceEachOnTheDrainingThreadInPostingOrder) {
  MainThreadQueue queue;
  constexpr int kThreads = 4, kPosts = 500;
  // Plain vectors are enough because the callbacks that fill them run on the draining thread; the
  // posters only queue them.
  std::vector<std::vector<int>> seen(kThreads);
  const auto main = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPosts; ++i)
        queue.Post([&, t, i] {
          if (std::this_thread::get_id() != main) ++offMain;
          seen[t].push_back(i);
        });
    });
  go = true;
  int ran = 0;
  // Drain while the posters are still posting: the race the queue exists for.
  while (ran < kThreads * kPosts) ran += queue.RunPending();
  for (auto& p : posters) p.join();
  // The loop ends once 4 * 500 = 2000 callbacks have run, so anything still queued after the joins
  // would be a duplicate.
  EXPECT_EQ(queue.RunPending(), 0);
  EXPECT_EQ(offMain, 0);
  // Order is checked within one poster only. How the four posters interleave is left to the
  // scheduler.
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) EXPECT_EQ(s[i], i);
  }
}

TEST(MainThreadQueue, ACallbackThatPostsAgainRunsInTheNextDrainAndClearDropsWhatWaits) {
  MainThreadQueue queue;
  int runs = 0;
  // The function captures itself by reference and queues itself on each run. If a drain also ran
  // what was posted during it, RunPending would never return.
  std::function<void()> again = [&] {
    ++runs;
    queue.Post(again);
  };
  queue.Post(again);
  EXPECT_EQ(queue.RunPending(), 1);
  EXPECT_EQ(queue.RunPending(), 1);
  EXPECT_EQ(runs, 2);
  queue.Clear();
  EXPECT_EQ(queue.RunPending(), 0);
  EXPECT_TRUE(queue.empty());
}

TEST(HandOverFlag, RaisesFromAnotherThreadAreTakenExactlyOnceEachRound) {
  HandOverFlag flag;
  EXPECT_FALSE(flag.Take());
  for (int round = 0; round < 200; ++round) {
    std::thread raiser([&] {
      flag.Raise();
      flag.Raise();  // twice before the main thread looks: still one delivery
    });
    raiser.join();
    EXPECT_TRUE(flag.Take());
    EXPECT_FALSE(flag.Take());
  }
}

TEST(SdkWorker, RunsWorkOnItsOwnThreadInTimeOrderOnlyOnceDueAndAdvanceWaitsForIt) {
  SdkWorker worker;
  std::vector<int> order;  // touched by the worker only while AdvanceTo waits
  std::atomic<bool> onWorker{true};
  auto note = [&](int n) {
    return [&, n] {
      if (!worker.onWorkerThread()) onWorker = false;
      order.push_back(n);
    };
  };
  worker.Schedule(2.0, note(3));
  worker.Schedule(1.0, note(1));
  worker.Schedule(1.0, note(2));                                 // same time: scheduling order
  // By 1.0 this has run at 0.5 and added note(0), also due at 0.5. That goes ahead of the work due
  // at 1.0, giving 0, 1, 2.
  worker.Schedule(0.5, [&] { worker.Schedule(0.5, note(0)); });  // chained, due now
  worker.AdvanceTo(0.4);
  EXPECT_TRUE(order.empty());
  worker.AdvanceTo(1.0);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  worker.AdvanceTo(0.9);  // the horizon never moves back
  worker.AdvanceTo(5.0);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(worker.idle());
}

TEST(SdkWorker, DestroyingItDropsPendingWorkAndSchedulingFromOtherThreadsIsSafe) {
  std::atomic<int> ran{0};
  {
    SdkWorker worker;
    std::vector<std::thread> schedulers;
    for (int t = 0; t < 3; ++t)
      schedulers.emplace_back([&, t] {
        // The latest due time is 2 * 0.1 + 99 * 0.001 = 0.299, so AdvanceTo(1.0) covers all 3 *
        // 100 entries.
        for (int i = 0; i < 100; ++i) worker.Schedule(t * 0.1 + i * 0.001, [&] { ++ran; });
      });
    for (auto& s : schedulers) s.join();
    worker.AdvanceTo(1.0);
    EXPECT_EQ(ran, 300);
    // Due beyond the horizon of 1.0, so it is still pending when the scope ends. The counter lives
    // outside the scope and can be read after the worker is gone.
    worker.Schedule(10.0, [&] { ++ran; });
  }
  EXPECT_EQ(ran, 300);
}

}  // namespace
}  // namespace bv

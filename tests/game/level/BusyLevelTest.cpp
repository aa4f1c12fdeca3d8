// The crowded map the physics benchmark steps (tools/bench/BusyLevel.h): ten lifts on the move,
// four launchers, twenty special tiles, the character running through goo and arrows. Its frames
// allocate nothing, except the frame that fires an arrow (a copy of the arrow prefab): a strike (its
// Impact routine, two of them overlapping) and clearing an arrow away allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/level/ArrowsTile.h"
#include "game/level/BouncingTile.h"
#include "game/level/ExplosiveTile.h"
#include "game/level/PathMovement.h"
#include "game/level/PushBackArrow.h"
#include "game/level/SandTile.h"
#include "game/level/SlowTile.h"
#include "tests/support/AllocationCounter.h"
#include "tools/bench/BusyLevel.h"

namespace bv {
namespace {

TEST(BusyLevelTest, ItsFramesAllocateNothingButWhereAnArrowIsFired) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  bench::BusyLevel level;
  ASSERT_TRUE(level.ok()) << level.error;
  EXPECT_EQ(level.All<PathMovement>().size(), 10u);
  EXPECT_EQ(level.All<ArrowsTile>().size(), 4u);
  EXPECT_EQ(level.All<BouncingTile>().size() + level.All<SandTile>().size() + level.All<SlowTile>().size() +
                level.All<ExplosiveTile>().size(),
            20u);

  // Past the first volleys, and past the first arrows' end, so every list has seen its longest.
  level.Run(8);
  const auto struck = [&] {
    size_t n = 0;
    for (const PushBackArrow* arrow : level.All<PushBackArrow>()) n += arrow->once ? 1 : 0;
    return n;
  };
  int fired = 0, quiet = 0, cleared = 0, strikes = 0;
  for (int frame = 0; frame < 8 * 50; ++frame) {
    const size_t before = level.All<PushBackArrow>().size(), struckBefore = struck();
    level.Steer();
    size_t allocations = 0;
    {
      test::AllocationCounter counter;
      level.runtime->Frame(bench::BusyLevel::kStep);
      allocations = counter.count();
    }
    const size_t after = level.All<PushBackArrow>().size();
    if (after > before) {
      ++fired;
      continue;
    }
    strikes += struck() != struckBefore ? 1 : 0;
    cleared += after < before ? 1 : 0;
    ++quiet;
    EXPECT_EQ(allocations, 0u) << "frame " << frame << " with " << after << " arrows in flight";
  }
  EXPECT_GE(fired, 3) << "the launchers fire every 2 s";
  EXPECT_GT(quiet, 300) << "most frames are checked";
  EXPECT_GT(cleared, 0) << "arrows were cleared away in the frames checked";
  EXPECT_GE(strikes, 3) << "arrows struck the character in the frames checked";
  EXPECT_FALSE(level.player->isDead);
}

}  // namespace
}  // namespace bv

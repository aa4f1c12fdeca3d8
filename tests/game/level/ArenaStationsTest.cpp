// The stations of the shipped Arena. The lift: the character steps onto the moving platform and rides a
// whole back-and-forth round of its path (along, up, back down and along) without sliding off or
// sinking into the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/flow/Preferences.h"
#include "game/level/PathMovement.h"
#include "game/player/PlayerMovement.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class ArenaLiftTest : public test::RuntimeFixture {};

TEST_F(ArenaLiftTest, TheCharacterRidesTheLiftForAWholeRoundOfItsPath) {
  LoadScene("Arena");
  auto* player = world().FindComponent<PlayerMovement>();
  SceneObject* lift = world().FindObject("MovingPlatform");
  ASSERT_TRUE(player && lift);
  auto* path = lift->GetComponent<PathMovement>();
  ASSERT_NE(path, nullptr);

  Frames(10);
  Press(Key::Alpha6);  // the lift station
  Frames(2);
  Release(Key::Alpha6);
  Press(Key::Right);
  Seconds(0.55);
  Release(Key::Right);
  Seconds(0.3);

  // Back and forth over three points, waiting 2.5 s and 1.5 s at the ends: about 13.7 s a round.
  const Vector3 start = lift->transform().position();
  float farthestX = start.x, highest = start.y, worstGap = 0, worstSide = 0;
  bool away = false, back = false;
  for (int frame = 0; frame < 60 * 15 && !back; ++frame) {
    Frames(1);
    const Vector3 deck = lift->transform().position();
    const Vector3 feet = player->transform().position();
    worstGap = std::max(worstGap, std::fabs(feet.y - (deck.y + 0.5f)));
    worstSide = std::max(worstSide, std::fabs(feet.x - deck.x));
    farthestX = std::max(farthestX, deck.x);
    highest = std::max(highest, deck.y);
    away = away || deck.x > start.x + 5;
    // A point counts as reached within MinDistanceToGoal, where the lift then waits.
    back = away && (deck - start).Length() < path->MinDistanceToGoal;
  }
  EXPECT_TRUE(back) << "the lift did not come back within 15 s " << farthestX << " " << highest << " " << worstGap
                    << " " << worstSide << " " << player->transform().position().x;
  EXPECT_GT(farthestX - start.x, 10) << "it went along";
  EXPECT_GT(highest - start.y, 2.9f) << "and up";
  EXPECT_LT(worstGap, 0.08f) << "the feet stayed on the deck";
  EXPECT_LT(worstSide, 1.5f) << "without sliding off its 3-unit length";
  EXPECT_FALSE(player->isDead);
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

// A switch may hide a lift with the character on it: the rider is let go, not hidden with it.
TEST_F(ArenaLiftTest, HidingTheLiftUnderTheRiderLeavesTheCharacterInTheScene) {
  LoadScene("Arena");
  auto* player = world().FindComponent<PlayerMovement>();
  SceneObject* lift = world().FindObject("MovingPlatform");
  ASSERT_TRUE(player && lift);
  Frames(10);
  Press(Key::Alpha6);
  Frames(2);
  Release(Key::Alpha6);
  Press(Key::Right);
  Seconds(0.55);
  Release(Key::Right);
  Seconds(2.5);  // riding
  ASSERT_EQ(player->object().parent(), lift) << "carried as a child";
  lift->SetActive(false);
  Frames(5);
  EXPECT_TRUE(player->object().activeInHierarchy());
  EXPECT_EQ(player->object().parent(), nullptr);
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

struct StationSound {
  const char* label;
  Key station;
  float runFor;  // seconds of Right from the station point
  const char* file;
  bool soundOn;
  int times;  // one per element that gives way
};

class ArenaSoundTest : public test::RuntimeFixture, public ::testing::WithParamInterface<StationSound> {};

// The elements' own sounds go through the scene's sound source: heard once per event (the character
// lands across two sand blocks, and both give way), and muted
// by the stored sound switch like every other effect.
TEST_P(ArenaSoundTest, TheElementsSoundIsHeardOnceAndObeysTheSoundSwitch) {
  const StationSound& c = GetParam();
  Preferences::SetSoundState(world(), c.soundOn ? 1 : 0);
  LoadScene("Arena");
  auto* device = dynamic_cast<SilentAudioDevice*>(&runtime->audio().device());
  ASSERT_NE(device, nullptr);
  Frames(10);
  Press(c.station);
  Frames(2);
  Release(c.station);
  device->ClearPlays();
  Press(Key::Right);
  Seconds(c.runFor);
  Release(Key::Right);
  Seconds(0.3);
  int heard = 0;
  for (const auto& play : device->plays())
    if (device->ClipFile(play.clip).ends_with(c.file)) {
      ++heard;
      EXPECT_EQ(play.muted, !c.soundOn);
    }
  EXPECT_EQ(heard, c.times);
}

INSTANTIATE_TEST_SUITE_P(Stations, ArenaSoundTest,
                         ::testing::Values(StationSound{"Bounce", Key::Alpha1, 0.65f, "bounce.wav", true, 1},
                                           StationSound{"Explosion", Key::Alpha2, 1.0f, "explosion.wav", true, 1},
                                           StationSound{"ExplosionMuted", Key::Alpha2, 1.0f, "explosion.wav", false, 1},
                                           StationSound{"Sand", Key::Alpha3, 0.6f, "sand.wav", true, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace bv

/*
 * Plays the audio manager against a silent device that records every play, so muting, looping and
 * overlapping effects can be checked without sound. MakePlayer assembles a manager with its two
 * sources and clips, and Frames moves time on. The manager reads the stored switches at start and
 * again in CheckPreferences, so a preference has to be stored before either. The instance slot is
 * static and therefore shared between tests; destroying the player's object empties it.
 */
#include <gtest/gtest.h>

#include "game/audio/GameAudioManager.h"
#include "game/flow/Preferences.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

namespace bv {
namespace {

class GameAudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto dev = std::make_unique<SilentAudioDevice>();
    // Audio takes ownership of the device, so this plain pointer is valid only as long as audio
    // lives.
    device = dev.get();
    audio = std::make_unique<Audio>(std::move(dev), log);
    world = std::make_unique<World>(log);
    world->AddSystem(audio.get());
    world->Provide(store.get());
  }
  // The world was given plain pointers to the audio system and the store, so it goes first.
  // Declaring it last among the members keeps the same order on destruction.
  void TearDown() override { world.reset(); }
  GameAudioManager* MakePlayer() {
    SceneObject* o = world->CreateObject("audio");
    auto* music = o->AddComponent<AudioSource>();
    auto* sound = world->CreateObject("sfx", o)->AddComponent<AudioSource>();
    // With both sources silent on awake, the recorded plays come only from calls the test makes.
    music->setPlayOnAwake(false);
    sound->setPlayOnAwake(false);
    auto* player = o->AddComponent<GameAudioManager>();
    player->musicSource = music;
    player->soundSource = sound;
    const std::string root = BRENVOLT_SOURCE_CONTENT;
    player->bgm_Game = AudioClip(root, "audio/music_game.ogg");
    player->sfx_jump = AudioClip(root, "audio/jump.wav");
    player->sfx_coin = AudioClip(root, "audio/coin.wav");
    return player;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0 / 60);
  }
  Log log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  SilentAudioDevice* device = nullptr;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<World> world;
};

TEST_F(GameAudioManagerTest, StoredSwitchesMuteEachSourceAndMusicRunsOnWhileMuted) {
  Preferences::SetMusicState(*world, 0);
  GameAudioManager* player = MakePlayer();
  Frames(1);  // Start reads the switches
  player->PlayGameBGM();
  player->PlayJump();
  player->PlayCoin();  // same frame: both effects sound
  EXPECT_TRUE(player->musicSource->mute());
  EXPECT_FALSE(player->soundSource->mute());
  const auto& plays = device->plays();
  // The plays are listed in call order: music, jump, coin. Muted music is still sent to the device
  // as a looping play, which is why its position can move on unheard.
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_TRUE(plays[0].loop && plays[0].muted);
  EXPECT_TRUE(plays[1].oneShot && plays[2].oneShot);

  Frames(60);
  const float before = player->musicSource->time();
  Preferences::SetMusicState(*world, 1);
  player->CheckPreferences();
  EXPECT_FALSE(player->musicSource->mute());
  EXPECT_GT(before, 0.9f);                                  // the muted track ran on
  EXPECT_NEAR(player->musicSource->time(), before, 0.02f);  // and unmutes where it is, not restarted
  // Still three plays: unmuting changed the running source and started nothing new.
  EXPECT_EQ(device->plays().size(), 3u);

  player->PlayGameBGM();  // asked again: starts over
  EXPECT_LT(player->musicSource->time(), 0.05f);
}

TEST_F(GameAudioManagerTest, SecondPlayerRemovesItselfAndTheFirstKeepsTheSlot) {
  GameAudioManager* first = MakePlayer();
  // The reference is already empty before another frame runs, so a player that finds the slot
  // taken goes at once.
  Ref<SceneObject> second = &MakePlayer()->object();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameAudioManager::instance.get(), first);
  // Destruction takes effect at the end of a frame, hence the single frame before the slot is
  // checked.
  world->Destroy(&first->object());
  Frames(1);
  EXPECT_FALSE(GameAudioManager::instance);
}

}  // namespace
}  // namespace bv

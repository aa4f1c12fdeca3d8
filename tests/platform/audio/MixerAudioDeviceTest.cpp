#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/backend/MixerAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

const std::string kContent = BRENVOLT_SOURCE_CONTENT;

// Every clip the game names, so a missing or undecodable file fails here rather than in play.
const char* const kShippedClips[] = {
    "audio/music_game.ogg",   "audio/music_win.ogg",  "audio/music_lose.ogg", "audio/music_menu.ogg",
    "audio/button_click.wav", "audio/footstep.wav",   "audio/jump.wav",       "audio/ground_hit.wav",
    "audio/death.wav",        "audio/coins_drop.wav", "audio/coin.wav",       "audio/switch_trigger.wav",
    "audio/rock.wav",         "audio/checkpoint.wav",
};

std::unique_ptr<bv::MixerAudioDevice> OpenMixer(std::string& error) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on build machines
  return bv::MixerAudioDevice::Open(error);
}

TEST(MixerAudioDevice, DecodesTheShippedClipsAndPlaysThem) {
  std::string error;
  auto mixer = OpenMixer(error);
  if (!mixer) GTEST_SKIP() << "no audio device: " << error;

  // The silent back end reads lengths from file headers; both must agree with the decoder.
  bv::Log log;
  bv::Audio silent(std::make_unique<bv::SilentAudioDevice>(), log);
  bv::Audio audio(std::move(mixer), log);
  bv::LogCapture capture(log);
  for (const char* path : kShippedClips) {
    SCOPED_TRACE(path);
    const bv::AudioClip clip(kContent, path);
    ASSERT_TRUE(audio.Preload(clip));
    EXPECT_GT(audio.ClipLength(clip), 0.05f);
    EXPECT_NEAR(audio.ClipLength(clip), silent.ClipLength(clip), 0.01f);
  }
  EXPECT_TRUE(capture.Lines().empty());

  bv::World world(log);
  world.AddSystem(&audio);
  auto* source = world.CreateObject("speaker")->AddComponent<bv::AudioSource>();
  source->setClip(bv::AudioClip(kContent, "audio/music_menu.ogg"));
  source->setLoop(true);
  source->Play();
  source->PlayOneShot(bv::AudioClip(kContent, "audio/jump.wav"));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.playingVoices(), 2);

  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  source->setMute(true);
  world.Frame(1.0 / 60);
  EXPECT_TRUE(source->isPlaying());  // muted, still running
  EXPECT_GT(source->time(), 0.1f);
  source->setMute(false);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio.playingVoices(), 0);
}

// Music streams and effects are chunks; a second track over the first still plays, a pause holds
// the streamed track where it is, and a muted one runs on.
TEST(MixerAudioDevice, TracksStreamOverlapAndHoldThroughAPause) {
  std::string error;
  auto mixer = OpenMixer(error);
  if (!mixer) GTEST_SKIP() << "no audio device: " << error;
  bv::Log log;
  bv::Audio audio(std::move(mixer), log);
  bv::World world(log);
  world.AddSystem(&audio);
  auto* music = world.CreateObject("music")->AddComponent<bv::AudioSource>();
  auto* sting = world.CreateObject("sting")->AddComponent<bv::AudioSource>();
  music->setClip(bv::AudioClip(kContent, "audio/music_game.ogg"));
  music->setLoop(true);
  music->Play();
  sting->setClip(bv::AudioClip(kContent, "audio/music_win.ogg"));
  sting->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(sting->isPlaying());
  EXPECT_EQ(audio.playingVoices(), 2);

  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  audio.SetPaused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the mix in flight drains
  const float held = music->time();
  EXPECT_GT(held, 0.1f);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NEAR(music->time(), held, 0.03f);
  EXPECT_TRUE(music->isPlaying());
  audio.SetPaused(false);
  music->setMute(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GT(music->time(), held + 0.1f);  // muted, still running

  // The stream is free again once its track stops: the next track takes it, and one started
  // while paused plays.
  music->Stop();
  sting->Stop();
  music->setMute(false);
  audio.SetPaused(true);
  music->setClip(bv::AudioClip(kContent, "audio/music_menu.ogg"));
  music->Play();
  EXPECT_EQ(audio.playingVoices(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GT(music->time(), 0.1f);
  audio.SetPaused(false);
}

TEST(MixerAudioDevice, OnlyOneOpensAtATime) {
  std::string error;
  auto first = OpenMixer(error);
  if (!first) GTEST_SKIP() << "no audio device: " << error;
  std::string second;
  EXPECT_EQ(bv::MixerAudioDevice::Open(second), nullptr);
  EXPECT_EQ(second, "a mixer audio device is already open");
  first.reset();
  EXPECT_NE(OpenMixer(error), nullptr) << error;
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/backend/MixerAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

namespace fs = std::filesystem;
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

// Music decodes in the background: a voice started at once counts as playing from the start and
// sounds once the samples are there; a file whose stream does not open is refused at load.
TEST(MixerAudioDevice, MusicStartedBeforeItsDecodeEndsPlaysOnceDecoded) {
  std::string error;
  auto mixer = OpenMixer(error);
  if (!mixer) GTEST_SKIP() << "no audio device: " << error;
  const bv::ClipId music = mixer->LoadClip(kContent + "/audio/music_menu.ogg", error);
  ASSERT_NE(music, bv::kNoClip) << error;
  bv::VoiceRequest request;
  request.clip = music;
  request.loop = true;
  const bv::VoiceId voice = mixer->Start(request);
  ASSERT_NE(voice, bv::kNoVoice);
  EXPECT_TRUE(mixer->IsPlaying(voice));
  for (int frame = 0; frame < 200 && mixer->Position(voice) <= 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mixer->Advance(0.005);
  }
  EXPECT_TRUE(mixer->IsPlaying(voice));
  EXPECT_GT(mixer->Position(voice), 0.f);
  EXPECT_GT(mixer->ClipLength(music), 1.f);
  mixer->Stop(voice);
  EXPECT_FALSE(mixer->IsPlaying(voice));

  const fs::path broken = fs::temp_directory_path() / "brenvolt-broken.ogg";
  std::ofstream(broken, std::ios::binary) << "OggS" << std::string(64, '\x7f');
  EXPECT_EQ(mixer->LoadClip(broken.string(), error), bv::kNoClip);
  EXPECT_FALSE(error.empty());
  fs::remove(broken);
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

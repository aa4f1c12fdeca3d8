/*
 * Runs AudioSource components in a world whose Audio system plays into a silent device, then
 * checks what that device recorded. A call on a source passes through the audio system to the
 * device, which keeps a list of plays and the state of its voices. Time moves only when a test
 * runs frames, so positions and clip ends can be worked out exactly. The fixture shares one log,
 * audio system and world within each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

const std::string kContent = BRENVOLT_SOURCE_CONTENT;

// A world with the silent back end; every frame of 1/60 s moves its clock.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The cast holds because the device handed to audio here is a SilentAudioDevice. The pointer
  // only borrows it, since audio took over the unique_ptr.
  AudioSourceTest() : audio(std::make_unique<bv::SilentAudioDevice>(), log), world(log) {
    world.AddSystem(&audio);
    device = static_cast<bv::SilentAudioDevice*>(&audio.device());
  }

  bv::AudioSource* MakeSource(const char* name = "speaker") {
    return world.CreateObject(name)->AddComponent<bv::AudioSource>();
  }
  void Run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one: 1.0 / 60 gives 1.5, hence one frame, and 0.5 gives 30.5, hence 30.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Frame(1.0 / 60);
  }
  // Needs at least one recorded play, because back() on an empty container is undefined.
  const bv::SilentAudioDevice::PlayRecord& LastPlay() const { return device->plays().back(); }

  // The order of these members matters: audio and world take the log when they are built, and
  // world is destroyed before the audio system registered with it.
  bv::Log log;
  bv::Audio audio;
  bv::World world;
  bv::SilentAudioDevice* device = nullptr;
  bv::AudioClip music{kContent, "audio/music_game.ogg"};
  bv::AudioClip jump{kContent, "audio/jump.wav"};
  bv::AudioClip coin{kContent, "audio/coin.wav"};
};

TEST_F(AudioSourceTest, RecordsPlaysOneShotsLoopingAndMute) {
  auto* musicSource = MakeSource("music");
  auto* sfx = MakeSource("sfx");
  musicSource->setClip(music);
  musicSource->setLoop(true);
  musicSource->setMute(true);
  musicSource->Play();
  Run(0.5);
  // Two effects in the same frame overlap instead of replacing each other.
  sfx->PlayOneShot(jump);
  sfx->PlayOneShot(coin, 0.5f);

  const auto& plays = device->plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(device->ClipFile(plays[0].clip), music.file());
  EXPECT_EQ(plays[0].source, musicSource);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_TRUE(plays[0].muted);
  EXPECT_DOUBLE_EQ(plays[0].time, 0.0);

  EXPECT_EQ(device->ClipFile(plays[1].clip), jump.file());
  EXPECT_EQ(plays[1].source, sfx);
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_FALSE(plays[1].loop);
  EXPECT_FALSE(plays[1].muted);
  // A record carries the device time at which its play began: 0 for the music, and 0.5 for the
  // effects started after 30 frames.
  EXPECT_NEAR(plays[1].time, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
  EXPECT_TRUE(device->IsPlaying(plays[1].voice));
  EXPECT_TRUE(device->IsPlaying(plays[2].voice));
  // One-shots are not the source's main sound.
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_TRUE(musicSource->isPlaying());

  // A clip file is decoded once however often it plays.
  for (int i = 0; i < 5; ++i) sfx->PlayOneShot(jump);
  // Eight plays so far, one of music and seven effects, but only three different files.
  EXPECT_EQ(device->loadCount(), 3);
}

TEST_F(AudioSourceTest, MutedLoopKeepsRunningAndUnmutesWhereItHasGot) {
  auto* source = MakeSource();
  source->setClip(music);
  source->setLoop(true);
  source->Play();
  // Kept by value because the effect started below becomes the last play.
  const bv::VoiceId track = LastPlay().voice;
  Run(1.0);
  source->PlayOneShot(coin);
  const bv::VoiceId effect = LastPlay().voice;
  EXPECT_TRUE(device->IsAudible(track));
  EXPECT_TRUE(device->IsAudible(effect));

  // Muting silences everything the source plays without stopping any of it.
  source->setMute(true);
  EXPECT_TRUE(device->IsPlaying(effect));
  EXPECT_FALSE(device->IsAudible(effect));
  Run(1.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(device->IsAudible(track));
  // One second heard plus one second muted: the position counts both.
  EXPECT_NEAR(source->time(), 2.0, 0.05);

  source->setMute(false);
  EXPECT_TRUE(device->IsAudible(track));
  Run(0.5);
  EXPECT_NEAR(source->time(), 2.5, 0.05);  // resumed, not restarted
  // The two plays are the music and the coin, so unmuting did not start a third.
  EXPECT_EQ(device->plays().size(), 2u);

  // Volume reaches the running sound too; zero volume is silent but still playing.
  source->setVolume(0);
  EXPECT_FALSE(device->IsAudible(track));
  EXPECT_TRUE(source->isPlaying());
  source->setVolume(3);
  // A volume above the range reads back as 1.
  EXPECT_FLOAT_EQ(source->volume(), 1.f);

  // A loop wraps past its end; Play again starts over.
  Run(audio.ClipLength(music));
  EXPECT_TRUE(source->isPlaying());
  // Running for exactly one clip length brings a loop back to where it was, at 2.5 s. The
  // tolerance covers rounding to whole frames.
  EXPECT_NEAR(source->time(), 2.5, 0.05);
  source->Play();
  EXPECT_NEAR(source->time(), 0.0, 1e-6);
  EXPECT_FALSE(device->IsPlaying(track));
  // Play dropped the old track and the coin ended long ago, which leaves only the new voice.
  EXPECT_EQ(device->playingVoices(), 1);
}

TEST_F(AudioSourceTest, SoundsEndAndStopWithTheirSource) {
  auto* once = MakeSource("once");
  once->setClip(coin);  // 0.36 s, not looping
  once->Play();
  Run(0.2);
  EXPECT_TRUE(once->isPlaying());
  // Brings the total to 0.5 s, past the clip's 0.36 s, while the check at 0.2 s fell inside it.
  Run(0.3);
  EXPECT_FALSE(once->isPlaying());

  auto* looped = MakeSource("looped");
  looped->setClip(music);
  looped->setLoop(true);
  looped->Play();
  looped->PlayOneShot(jump);
  auto* other = MakeSource("other");
  other->setClip(music);
  other->setLoop(true);
  other->Play();
  EXPECT_EQ(device->playingVoices(), 3);

  world.Destroy(&looped->object());
  // Destroy gets one frame to take effect before the count, whereas SetActive(false) below must
  // silence the source with no frame in between.
  Run(1.0 / 60);
  EXPECT_EQ(device->playingVoices(), 1);  // the main sound and the one-shot went with it

  other->object().SetActive(false);
  EXPECT_EQ(device->playingVoices(), 0);
  other->Play();  // an inactive source stays quiet
  EXPECT_EQ(device->playingVoices(), 0);

  // Another clip replaces the main sound at once.
  auto* swapped = MakeSource("swapped");
  swapped->setClip(music);
  swapped->Play();
  // Setting a clip ends the old sound but does not start the new one; that would take another
  // Play.
  swapped->setClip(coin);
  EXPECT_FALSE(swapped->isPlaying());
}

// Nothing here calls Play. The sources start by themselves when the batch is committed, by which
// time the clip and loop settings are in place.
TEST_F(AudioSourceTest, PlayOnAwakeStartsOnceContentIsBound) {
  world.BeginBatch();
  auto* quiet = MakeSource("quiet");
  auto* source = MakeSource("awake");
  source->setClip(music);
  source->setLoop(true);
  EXPECT_TRUE(device->plays().empty());
  world.CommitBatch();
  ASSERT_EQ(device->plays().size(), 1u);  // the source without a clip plays nothing
  EXPECT_EQ(LastPlay().source, source);
  EXPECT_TRUE(LastPlay().loop);
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, UnloadableClipLogsOnceAndStaysSilent) {
  const auto dir = std::filesystem::temp_directory_path() / "brenvolt_audio_test";
  std::filesystem::create_directories(dir / "audio");
  std::ofstream(dir / "audio" / "broken.wav") << "not a sound";
  // Begins with the genuine Ogg marker, so looking at the first four bytes alone would not reject
  // it.
  std::ofstream(dir / "audio" / "broken.ogg") << "OggS but nothing else";

  struct Case {
    const char* path;
    const char* line;
  };
  const Case cases[] = {
      {"audio/missing.wav", "Audio: cannot load clip 'audio/missing.wav': cannot open "},
      {"audio/broken.wav", "Audio: cannot load clip 'audio/broken.wav': not a RIFF/WAVE file"},
      {"audio/broken.ogg", "Audio: cannot load clip 'audio/broken.ogg': not an Ogg file"},
  };
  auto* source = MakeSource();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh capture for each case, so the line count below covers this clip alone.
    bv::LogCapture capture(log);
    const bv::AudioClip clip(dir.string(), c.path);
    source->setClip(clip);
    source->Play();
    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    Run(0.1);
    // With Play and the two one-shots, Preload and ClipLength make five uses of the same bad clip,
    // yet only the first may log.
    EXPECT_FALSE(audio.Preload(clip));
    EXPECT_FLOAT_EQ(audio.ClipLength(clip), 0.f);
    ASSERT_EQ(capture.Lines().size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the end of the message open, such as
    // what follows "cannot open ".
    EXPECT_EQ(capture.Lines()[0].rfind(c.line, 0), 0u) << capture.Lines()[0];
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_TRUE(device->plays().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace

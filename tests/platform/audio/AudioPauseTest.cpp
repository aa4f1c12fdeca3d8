/*
 * Steps the silent device's clock by hand, once while paused and once after resuming, to check
 * that a pause freezes a voice's position without ending the voice.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/SilentAudioDevice.h"

namespace bv {
namespace {

TEST(AudioPause, APausedDeviceHoldsEveryVoiceWhereItIsUntilResumed) {
  SilentAudioDevice device;
  std::string error;
  const ClipId clip = device.LoadClip(std::string(BRENVOLT_SOURCE_CONTENT) + "/audio/bounce.wav", error);
  ASSERT_NE(clip, kNoClip) << error;
  VoiceRequest request;
  request.clip = clip;
  request.loop = true;
  const VoiceId voice = device.Start(request);
  device.Advance(0.1);
  const float before = device.Position(voice);
  device.SetPaused(true);
  device.Advance(30);
  EXPECT_FLOAT_EQ(device.Position(voice), before);
  EXPECT_TRUE(device.IsPlaying(voice));
  device.SetPaused(false);
  // The step is short so the looping position grows instead of wrapping round to a smaller value.
  device.Advance(0.01);
  EXPECT_GT(device.Position(voice), before);
}

}  // namespace
}  // namespace bv

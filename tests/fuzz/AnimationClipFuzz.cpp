// A clip file: parsed, then sampled and stepped through as an animator plays it.
#include <cmath>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "tests/fuzz/FuzzInput.h"

// Parses arbitrary JSON as an animation clip and, if that succeeds, samples its curves and walks
// its events from times before the start to far past the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json document;
  if (!bv::fuzz::ParseJson(data, size, document)) return 0;
  std::string error;
  auto clip = bv::AnimationClip::Parse(document, "anim/fuzz.clip.json", error);
  if (!clip) return 0;
  const double length = clip->length();
  for (const double t : {-1.0, 0.0, 0.3, length, length * 2.5, 1e9}) {
    for (const bool loop : {false, true}) {
      const float at = clip->SampleTime(t, loop);
      for (const auto& curve : clip->curves()) {
        (void)curve.Sample(at);
        (void)curve.SampleSprite(at);
      }
      // The window is one frame longer than the clip, so a looped walk crosses the wrap from any
      // start.
      clip->ForEachEventPassed(t, t + 1.0 / 60.0 + length, loop, true, [](const auto&) { return true; });
    }
  }
  return 0;
}

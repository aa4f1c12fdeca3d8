#include "game/camera/FPSCounterScript.h"

#include <charconv>
#include <cmath>

#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(FPSCounterScript)
void FPSCounterScript::Describe(TypeBuilder<FPSCounterScript>& t) {
  t.Field("text", &FPSCounterScript::text);
  t.Field("lastFrameIndex", &FPSCounterScript::lastFrameIndex);
}

float FPSCounterScript::CalculateFps() const {
  float sum = 0;
  for (float d : frameDeltaTimeArray) sum += d;
  return static_cast<float>(kFrames) / sum;
}

void FPSCounterScript::Update() {
  // Content may set the index; keep it a valid slot.
  if (lastFrameIndex < 0 || lastFrameIndex >= kFrames) lastFrameIndex = 0;
  frameDeltaTimeArray[static_cast<size_t>(lastFrameIndex)] = time().unscaledDeltaTime();
  lastFrameIndex = (lastFrameIndex + 1) % kFrames;

  const float fps = CalculateFps();
  // All 25 durations zero (frames that took no measurable time): there is no rate to show, and
  // rounding an infinity to an integer is undefined.
  if (!std::isfinite(fps)) return;
  // Nearest integer, halves to even (the default rounding mode); capped so it fits the buffer.
  const long rounded = std::lrint(std::fmin(fps, 1e9f));
  auto [end, ec] = std::to_chars(shown_.data(), shown_.data() + shown_.size(), rounded);
  if (ec != std::errc()) return;
  shownLength_ = static_cast<size_t>(end - shown_.data());

  const TextWriter* writer = world().Service<TextWriter>();
  if (SceneObject* target = text.get(); target && writer && writer->write) writer->write(*target, shownText());
}

}  // namespace bv

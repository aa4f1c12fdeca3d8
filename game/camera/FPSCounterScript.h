#pragma once
// Shows the frame rate averaged over the last 25 frames of real time. Until 25 frames have been
// seen the empty slots count as zero seconds, so the first figures read high.
#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class FPSCounterScript : public Component {
  BV_COMPONENT(FPSCounterScript)
 public:
  static constexpr int kFrames = 25;

  Ref<SceneObject> text;  // the object whose text shows the rate
  int lastFrameIndex = 0;
  std::array<float, kFrames> frameDeltaTimeArray{};

  float CalculateFps() const;
  // The figure last shown, empty before the first frame with a measurable duration.
  std::string_view shownText() const { return {shown_.data(), shownLength_}; }

  // How a figure reaches the text on `text`: a world service (world.Provide(&writer)) from
  // whoever wires the interface toolkit in, one for all counters. Without one the figure is only
  // kept in shownText().
  struct TextWriter {
    void (*write)(SceneObject& textObject, std::string_view value) = nullptr;
  };

  void Update() override;

 private:
  std::array<char, 16> shown_{};
  size_t shownLength_ = 0;
};

}  // namespace bv

#pragma once
// A producer of events that Input asks once per frame, before it applies the frame's events
// (scripted timelines). Back ends driven by the window loop feed Input directly instead.
namespace bv {

class Input;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Feed every event that is due at unscaledTime.
  virtual void Poll(Input& input, double unscaledTime) = 0;
};

}  // namespace bv

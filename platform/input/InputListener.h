#pragma once
// Receives every event Input applies, in order, during Input's step at the start of the frame.
// The interface layer's pointer router and the recorder subscribe through Input::AddListener.
#include "platform/input/InputEvent.h"

namespace bv {

class InputListener {
 public:
  virtual ~InputListener() = default;
  // unscaledTime: the world's unscaled clock of the frame the event is applied in.
  virtual void OnInputEvent(const InputEvent& event, double unscaledTime) = 0;
};

}  // namespace bv

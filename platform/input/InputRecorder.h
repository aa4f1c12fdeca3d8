#pragma once
// Records live input in the scripted-input format (--record FILE): subscribe it with
// Input::AddListener, then Save at the end of the run. Events that listeners derived from other
// events are left out, since replaying the originals makes them again.
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputListener.h"

namespace bv {

class InputRecorder final : public InputListener {
 public:
  explicit InputRecorder(std::string path);

  void OnInputEvent(const InputEvent& event, double unscaledTime) override;
  // The timeline as text, one event a line.
  std::string ToText() const;
  // False with a message naming the file when it cannot be written.
  bool Save(std::string& error) const;
  const std::string& path() const { return path_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    double time;
    InputEvent event;
    std::string name;
  };
  std::string path_;
  std::vector<Entry> entries_;
};

}  // namespace bv

#pragma once
// A scripted input timeline for headless runs (--input FILE), in the format README.md describes.
// Every event fires in the first frame whose unscaled clock has reached its time, so a paused
// game (time scale 0) does not hold the script up; events of equal time fire in file order.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

namespace bv {

class InputScript final : public InputSource {
 public:
  // nullptr and a one-line message naming the file, the event and the fault when the file cannot
  // be read or does not fit the format.
  static std::unique_ptr<InputScript> Load(const std::string& path, std::string& error);
  static std::unique_ptr<InputScript> Parse(std::string_view text, std::string_view fileName, std::string& error);

  void Poll(Input& input, double unscaledTime) override;
  bool finished() const { return next_ >= entries_.size(); }
  // Timed events after expanding taps into a down and an up.
  size_t size() const { return entries_.size(); }

  static constexpr double kDefaultTapHold = 0.1;

 private:
  class Reader;  // the parser of one file, one function per event kind
  struct Entry {
    double time = 0;
    InputEvent event;
    std::string name;  // screen buttons; the event's view is set when it fires
  };
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

}  // namespace bv

/*
 * Keeps a copy of the events it hears with the time of their frame, and writes them out as a JSON
 * timeline using the fields InputScript reads. Nothing touches the file until Save, which replaces
 * its contents with the result of ToText. The entries are never cleared, so a second Save writes
 * the whole run again. A field renamed in ToText must be renamed in InputScript too.
 */
#include "platform/input/InputRecorder.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace bv {

InputRecorder::InputRecorder(std::string path) : path_(std::move(path)) { entries_.reserve(1024); }

void InputRecorder::OnInputEvent(const InputEvent& event, double unscaledTime) {
  if (event.derived) return;
  // The name in the event is a view of text held elsewhere, so the entry takes its own copy, and
  // ToText reads that one.
  entries_.push_back({unscaledTime, event, std::string(event.name)});
}

std::string InputRecorder::ToText() const {
  using nlohmann::json;
  std::string out = "{\"events\": [";
  bool first = true;
  for (const Entry& entry : entries_) {
    const InputEvent& e = entry.event;
    // Rounded down to the microsecond: never later than the frame it was seen in.
    json j = {{"t", std::floor(entry.time * 1e6) / 1e6}};
    switch (e.type) {
      case InputEventType::KeyDown:
        j["down"] = std::string(KeyName(e.key));
        break;
      case InputEventType::KeyUp:
        j["up"] = std::string(KeyName(e.key));
        break;
      case InputEventType::GamepadAxis:
        j["axis"] = std::string(GamepadAxisName(e.axis));
        j["value"] = e.value;
        break;
      case InputEventType::PointerDown:
      case InputEventType::PointerUp:
      case InputEventType::PointerMove:
        j["pointer"] = e.type == InputEventType::PointerDown ? "down"
                       : e.type == InputEventType::PointerUp ? "up"
                                                             : "move";
        j["id"] = e.pointerId;
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
      case InputEventType::ScreenButtonPress:
        j["press"] = entry.name;
        break;
      case InputEventType::ScreenButtonRelease:
        j["release"] = entry.name;
        break;
    }
    // The separator goes in front of each event, since JSON allows no comma after the last one.
    out += first ? "\n  " : ",\n  ";
    out += j.dump();
    first = false;
  }
  out += first ? "]}\n" : "\n]}\n";
  return out;
}

bool InputRecorder::Save(std::string& error) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  if (out) out << ToText();
  // A file that could not be opened skips ToText and ends up here as well.
  if (!out) {
    error = path_ + ": cannot write the input recording";
    return false;
  }
  return true;
}

}  // namespace bv

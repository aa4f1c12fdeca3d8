/*
 * Reads a JSON timeline of input and feeds it to Input as its times come due. Load fetches the
 * text and hands it to Parse, which checks the outer object, lets a Reader turn each event into
 * one or two entries, and sorts them by time. Poll then walks the sorted list with next_, which
 * only moves forward, so a script plays through once. The loading is strict: an unknown field, a
 * wrong type or a value out of range gives null and a message naming the file.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/input/Input.h"

namespace bv {

namespace {

using nlohmann::json;

// Frames add up 1/60 in floating point; an event at 0.5 s belongs to frame 30 however it rounds.
constexpr double kTimeTolerance = 1e-9;

// A kind added here needs a branch in Event, whose last line takes whatever is left as a press or
// a release.
constexpr std::array<const char*, 7> kKinds = {"down", "up", "tap", "axis", "pointer", "press", "release"};

}  // namespace

// Checks and converts one event at a time. It holds references to the caller's message and entry
// list and a view of the file name, so it must not outlive them.
class InputScript::Reader {
 public:
  Reader(std::string_view file, std::string& error, std::vector<Entry>& out) : file_(file), error_(error), out_(out) {}

  // Appends the entries of events[index] (two for a tap); false with the message set.
  bool Event(const json& e, size_t index);

 private:
  // Returns false so that a failed check can end in "return Fail(...)". The index leads to the
  // culprit, as in "events[3]: ...", counted from 0.
  bool Fail(const std::string& what) {
    error_ = std::string(file_) + ": events[" + std::to_string(index_) + "]: " + what;
    return false;
  }
  // Refuses a misspelt field instead of ignoring it: "hodl" on a tap would otherwise leave the
  // default hold in force without a word.
  bool OnlyFields(const json& e, std::initializer_list<const char*> allowed) {
    for (auto it = e.begin(); it != e.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) return Fail("unexpected field \"" + it.key() + "\"");
    }
    return true;
  }
  bool Number(const json& e, const char* field, double& out, bool required) {
    auto it = e.find(field);
    // An absent optional field succeeds and leaves out untouched, so the caller's default stands.
    if (it == e.end()) return !required || Fail(std::string("needs a number \"") + field + "\"");
    if (!it->is_number()) return Fail(std::string("\"") + field + "\" must be a number, found " + it->type_name());
    out = it->get<double>();
    return true;
  }
  bool Text(const json& e, const char* field, std::string& out) {
    // at() throws when the field is missing, so callers must know it is there; ReadKind has
    // already found the kind they pass.
    const json& v = e.at(field);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
      return Fail(std::string("\"") + field + "\" must be a non-empty string");
    out = v.get<std::string>();
    return true;
  }
  bool ReadTime(const json& e, double& out);
  // The one field of kKinds the event has; null with the message set when it has none or several.
  const char* ReadKind(const json& e);

  bool ReadKey(const json& e, const char* kind, Entry entry);  // down, up, tap
  bool ReadAxis(const json& e, Entry entry);
  bool ReadPointer(const json& e, Entry entry);
  bool ReadScreenButton(const json& e, const char* kind, Entry entry);  // press, release

  std::string_view file_;
  std::string& error_;
  std::vector<Entry>& out_;
  size_t index_ = 0;
};

bool InputScript::Reader::Event(const json& e, size_t index) {
  index_ = index;
  if (!e.is_object()) return Fail(std::string("expected an object, found ") + e.type_name());
  Entry entry;
  if (!ReadTime(e, entry.time)) return false;
  const char* kind = ReadKind(e);
  if (!kind) return false;
  const std::string_view k = kind;
  if (k == "down" || k == "up" || k == "tap") return ReadKey(e, kind, std::move(entry));
  if (k == "axis") return ReadAxis(e, std::move(entry));
  if (k == "pointer") return ReadPointer(e, std::move(entry));
  return ReadScreenButton(e, kind, std::move(entry));
}

bool InputScript::Reader::ReadTime(const json& e, double& out) {
  if (!Number(e, "t", out, true)) return false;
  // The negated comparison refuses NaN too, which would upset the sort by time in Parse.
  if (!(out >= 0) || !std::isfinite(out)) return Fail("\"t\" must be a time of 0 seconds or more");
  return true;
}

const char* InputScript::Reader::ReadKind(const json& e) {
  const char* kind = nullptr;
  // Goes through the whole table instead of stopping at the first match, so that a second kind in
  // the same event is noticed.
  for (const char* k : kKinds)
    if (e.contains(k)) {
      if (kind) {
        Fail(std::string("has both \"") + kind + "\" and \"" + k + "\"; one event does one thing");
        return nullptr;
      }
      kind = k;
    }
  if (!kind) Fail("needs one of \"down\", \"up\", \"tap\", \"axis\", \"pointer\", \"press\", \"release\"");
  return kind;
}

bool InputScript::Reader::ReadKey(const json& e, const char* kind, Entry entry) {
  const std::string_view k = kind;
  // "hold" is let through for all three kinds, so that the next check can say where it belongs.
  if (!OnlyFields(e, {"t", kind, "hold"})) return false;
  if (k != "tap" && e.contains("hold")) return Fail("\"hold\" belongs to a \"tap\"");
  std::string name;
  if (!Text(e, kind, name)) return false;
  entry.event.key = Input::ResolveKeyOrButton(name);
  if (entry.event.key == Key::None) return Fail("unknown key or button '" + name + "'");
  if (k != "tap") {
    entry.event.type = k == "down" ? InputEventType::KeyDown : InputEventType::KeyUp;
    out_.push_back(std::move(entry));
    return true;
  }
  double hold = kDefaultTapHold;
  if (!Number(e, "hold", hold, false)) return false;
  if (!(hold >= 0) || !std::isfinite(hold)) return Fail("\"hold\" must be 0 seconds or more");
  entry.event.type = InputEventType::KeyDown;
  // Copied before entry is moved away below. A tap of "Jump" at 1 with a hold of 0.25 becomes
  // Space down at 1 and Space up at 1.25.
  Entry up = entry;
  up.time = entry.time + hold;
  up.event.type = InputEventType::KeyUp;
  out_.push_back(std::move(entry));
  out_.push_back(std::move(up));
  return true;
}

bool InputScript::Reader::ReadAxis(const json& e, Entry entry) {
  if (!OnlyFields(e, {"t", "axis", "value"})) return false;
  std::string name;
  if (!Text(e, "axis", name)) return false;
  if (!GamepadAxisFromName(name, entry.event.axis))
    return Fail("unknown axis '" + name + "' (game pad axes: \"gamepad left x\", \"gamepad left y\", ...)");
  double v = 0;
  if (!Number(e, "value", v, true)) return false;
  // Out of range is an error here, although Input::Apply would clamp it, so a slip in the script
  // is reported.
  if (!(v >= -1 && v <= 1)) return Fail("\"value\" must lie in [-1, 1]");
  entry.event.type = InputEventType::GamepadAxis;
  entry.event.value = static_cast<float>(v);
  out_.push_back(std::move(entry));
  return true;
}

bool InputScript::Reader::ReadPointer(const json& e, Entry entry) {
  if (!OnlyFields(e, {"t", "pointer", "id", "x", "y"})) return false;
  const json& phase = e.at("pointer");
  const std::string p = phase.is_string() ? phase.get<std::string>() : std::string();
  if (p == "down")
    entry.event.type = InputEventType::PointerDown;
  else if (p == "up")
    entry.event.type = InputEventType::PointerUp;
  else if (p == "move")
    entry.event.type = InputEventType::PointerMove;
  else
    return Fail("\"pointer\" must be \"down\", \"up\" or \"move\"");
  // Without "id" the event keeps its default, kMousePointerId. The range is tested on 64 bits
  // before narrowing, so 5000000000 is refused rather than cut down to an int.
  if (auto id = e.find("id"); id != e.end()) {
    if (!id->is_number_integer() || id->get<int64_t>() < -998 || id->get<int64_t>() > 1'000'000)
      return Fail("\"id\" must be a whole number from -998 up (-1 is the mouse; -999 means no pointer)");
    entry.event.pointerId = id->get<int>();
  }
  double x = 0, y = 0;
  if (!Number(e, "x", x, true) || !Number(e, "y", y, true)) return false;
  entry.event.position = {static_cast<float>(x), static_cast<float>(y)};
  out_.push_back(std::move(entry));
  return true;
}

bool InputScript::Reader::ReadScreenButton(const json& e, const char* kind, Entry entry) {
  if (!OnlyFields(e, {"t", kind})) return false;
  // The text goes into the entry, not into the event's view: entries are still moved and sorted
  // after this, which could leave a view pointing at the old place. Poll sets the view when the
  // event is fed.
  if (!Text(e, kind, entry.name)) return false;
  entry.event.type =
      std::string_view(kind) == "press" ? InputEventType::ScreenButtonPress : InputEventType::ScreenButtonRelease;
  out_.push_back(std::move(entry));
  return true;
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::string text;
  std::string message;
  switch (JsonInput::ReadFile(path, text, message)) {
    case JsonInput::ReadResult::Missing:
      error = path + ": cannot open the input file";
      return nullptr;
    case JsonInput::ReadResult::Refused:
      error = path + ": cannot read the input file (" + message + ")";
      return nullptr;
    case JsonInput::ReadResult::Ok:
      break;
  }
  return Parse(text, path, error);
}

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName, std::string& error) {
  json root;
  std::string message;
  if (!JsonInput::Parse(text, root, message, /*allowComments=*/false)) {
    error = std::string(fileName) + ": not valid JSON: " + message;
    return nullptr;
  }
  auto events = root.is_object() ? root.find("events") : root.end();
  if (!root.is_object() || events == root.end() || !events->is_array()) {
    error = std::string(fileName) + ": expected an object with an \"events\" list";
    return nullptr;
  }
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "events") {
      error = std::string(fileName) + ": unexpected field \"" + it.key() + "\" (only \"events\" is read)";
      return nullptr;
    }

  auto script = std::make_unique<InputScript>();
  Reader reader(fileName, error, script->entries_);
  // One bad event rejects the whole script, including the entries already read.
  for (size_t i = 0; i < events->size(); ++i)
    if (!reader.Event((*events)[i], i)) return nullptr;
  // Stable: equal times keep file order, and a tap's up stays after its down.
  std::stable_sort(script->entries_.begin(), script->entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.time < b.time; });
  return script;
}

void InputScript::Poll(Input& input, double unscaledTime) {
  // The list is sorted, so the loop can stop at the first entry that is not due, and a long frame
  // feeds several at once. With the tolerance, an entry at 0.5 is due when the summed clock reads
  // 0.4999999999.
  while (next_ < entries_.size() && entries_[next_].time <= unscaledTime + kTimeTolerance) {
    Entry& entry = entries_[next_++];
    InputEvent e = entry.event;
    if (!entry.name.empty()) e.name = entry.name;
    input.Feed(e);
  }
}

}  // namespace bv

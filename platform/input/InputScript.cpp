#include "platform/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/Input.h"

namespace bv {

namespace {

using nlohmann::json;

// Frames add up 1/60 in floating point; an event at 0.5 s belongs to frame 30 however it rounds.
constexpr double kTimeTolerance = 1e-9;

constexpr std::array<const char*, 7> kKinds = {"down", "up", "tap", "axis", "pointer", "press", "release"};

struct Reader {
  std::string_view file;
  size_t index = 0;
  std::string* error = nullptr;

  bool Fail(const std::string& what) {
    *error = std::string(file) + ": events[" + std::to_string(index) + "]: " + what;
    return false;
  }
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
    if (it == e.end()) return !required || Fail(std::string("needs a number \"") + field + "\"");
    if (!it->is_number()) return Fail(std::string("\"") + field + "\" must be a number, found " + it->type_name());
    out = it->get<double>();
    return true;
  }
  bool Text(const json& e, const char* field, std::string& out) {
    const json& v = e.at(field);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
      return Fail(std::string("\"") + field + "\" must be a non-empty string");
    out = v.get<std::string>();
    return true;
  }
};

}  // namespace

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the input file";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName,
                                                std::string& error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    error = std::string(fileName) + ": not valid JSON: " + e.what();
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
  Reader r{fileName, 0, &error};
  for (r.index = 0; r.index < events->size(); ++r.index) {
    const json& e = (*events)[r.index];
    if (!e.is_object()) {
      r.Fail(std::string("expected an object, found ") + e.type_name());
      return nullptr;
    }
    double t = 0;
    if (!r.Number(e, "t", t, true)) return nullptr;
    if (!(t >= 0) || !std::isfinite(t)) {
      r.Fail("\"t\" must be a time of 0 seconds or more");
      return nullptr;
    }
    const char* kind = nullptr;
    for (const char* k : kKinds)
      if (e.contains(k)) {
        if (kind) {
          r.Fail(std::string("has both \"") + kind + "\" and \"" + k + "\"; one event does one thing");
          return nullptr;
        }
        kind = k;
      }
    if (!kind) {
      r.Fail("needs one of \"down\", \"up\", \"tap\", \"axis\", \"pointer\", \"press\", \"release\"");
      return nullptr;
    }
    std::string_view k = kind;
    Entry entry;
    entry.time = t;

    if (k == "down" || k == "up" || k == "tap") {
      if (!r.OnlyFields(e, {"t", kind, "hold"})) return nullptr;
      if (k != "tap" && e.contains("hold")) {
        r.Fail("\"hold\" belongs to a \"tap\"");
        return nullptr;
      }
      std::string name;
      if (!r.Text(e, kind, name)) return nullptr;
      Key key = Input::ResolveKeyOrButton(name);
      if (key == Key::None) {
        r.Fail("unknown key or button '" + name + "'");
        return nullptr;
      }
      entry.event.key = key;
      if (k != "tap") {
        entry.event.type = k == "down" ? InputEventType::KeyDown : InputEventType::KeyUp;
        script->entries_.push_back(std::move(entry));
        continue;
      }
      double hold = kDefaultTapHold;
      if (!r.Number(e, "hold", hold, false)) return nullptr;
      if (!(hold >= 0) || !std::isfinite(hold)) {
        r.Fail("\"hold\" must be 0 seconds or more");
        return nullptr;
      }
      entry.event.type = InputEventType::KeyDown;
      Entry up = entry;
      up.time = t + hold;
      up.event.type = InputEventType::KeyUp;
      script->entries_.push_back(std::move(entry));
      script->entries_.push_back(std::move(up));
    } else if (k == "axis") {
      if (!r.OnlyFields(e, {"t", "axis", "value"})) return nullptr;
      std::string name;
      if (!r.Text(e, "axis", name)) return nullptr;
      if (!GamepadAxisFromName(name, entry.event.axis)) {
        r.Fail("unknown axis '" + name + "' (game pad axes: \"gamepad left x\", \"gamepad left y\", ...)");
        return nullptr;
      }
      double v = 0;
      if (!r.Number(e, "value", v, true)) return nullptr;
      if (!(v >= -1 && v <= 1)) {
        r.Fail("\"value\" must lie in [-1, 1]");
        return nullptr;
      }
      entry.event.type = InputEventType::GamepadAxis;
      entry.event.value = static_cast<float>(v);
      script->entries_.push_back(std::move(entry));
    } else if (k == "pointer") {
      if (!r.OnlyFields(e, {"t", "pointer", "id", "x", "y"})) return nullptr;
      const json& phase = e.at("pointer");
      std::string p = phase.is_string() ? phase.get<std::string>() : std::string();
      if (p == "down") entry.event.type = InputEventType::PointerDown;
      else if (p == "up") entry.event.type = InputEventType::PointerUp;
      else if (p == "move") entry.event.type = InputEventType::PointerMove;
      else {
        r.Fail("\"pointer\" must be \"down\", \"up\" or \"move\"");
        return nullptr;
      }
      if (auto id = e.find("id"); id != e.end()) {
        if (!id->is_number_integer() || id->get<int64_t>() < -998 || id->get<int64_t>() > 1'000'000) {
          r.Fail("\"id\" must be a whole number from -998 up (-1 is the mouse; -999 means no pointer)");
          return nullptr;
        }
        entry.event.pointerId = id->get<int>();
      }
      double x = 0, y = 0;
      if (!r.Number(e, "x", x, true) || !r.Number(e, "y", y, true)) return nullptr;
      entry.event.position = {static_cast<float>(x), static_cast<float>(y)};
      script->entries_.push_back(std::move(entry));
    } else {  // press, release
      if (!r.OnlyFields(e, {"t", kind})) return nullptr;
      if (!r.Text(e, kind, entry.name)) return nullptr;
      entry.event.type = k == "press" ? InputEventType::ScreenButtonPress : InputEventType::ScreenButtonRelease;
      script->entries_.push_back(std::move(entry));
    }
  }
  // Stable: equal times keep file order, and a tap's up stays after its down.
  std::stable_sort(script->entries_.begin(), script->entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.time < b.time; });
  return script;
}

void InputScript::Poll(Input& input, double unscaledTime) {
  while (next_ < entries_.size() && entries_[next_].time <= unscaledTime + kTimeTolerance) {
    Entry& entry = entries_[next_++];
    InputEvent e = entry.event;
    if (!entry.name.empty()) e.name = entry.name;
    input.Feed(e);
  }
}

}  // namespace bv

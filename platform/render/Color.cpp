/*
 * Turns content JSON into a Color and colour channels into bytes. Read sends strings to ReadHex
 * and takes arrays and objects channel by channel into a local that starts opaque white. Either
 * way the caller's colour is written only once the whole value has parsed, so a failed read leaves
 * it as it was.
 */
#include "platform/render/Color.h"

#include <cmath>

#include "platform/core/JsonInput.h"

namespace bv {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHex(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  uint8_t bytes[4] = {255, 255, 255, 255};
  // The size check leaves an even number of digits, so i + 1 stays inside the string. "#ff8000"
  // gives 255, 128, 0 and keeps the preset alpha of 255.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}
}  // namespace

uint8_t Color::ToByte(float channel) {
  if (!(channel > 0)) return 0;  // also NaN
  if (channel >= 1) return 255;
  // Rounds to nearest: 0.5 becomes 127.5, then 128. The checks above keep the result within a
  // byte.
  return static_cast<uint8_t>(std::lround(channel * 255.f));
}

bool FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_string()) {
    if (ReadHex(j.get<std::string>(), out)) return true;
    ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + JsonInput::Excerpt(j));
    return false;
  }
  float c[4] = {1, 1, 1, 1};
  if (j.is_array()) {
    if (j.size() < 3 || j.size() > 4) {
      ctx.Error("expected a colour of 3 or 4 numbers");
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        ctx.Error("expected numbers in the colour");
        return false;
      }
      c[i] = j[i].get<float>();
    }
  } else if (j.is_object()) {
    static const char* keys[] = {"r", "g", "b", "a"};
    // Keys other than these four are ignored, so an empty object reads as opaque white.
    for (int i = 0; i < 4; ++i)
      if (auto it = j.find(keys[i]); it != j.end()) {
        if (!it->is_number()) {
          ctx.Error(std::string("expected a number for the colour's ") + keys[i]);
          return false;
        }
        c[i] = it->get<float>();
      }
  } else {
    ctx.Error(std::string("expected a colour, found ") + j.type_name());
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace bv

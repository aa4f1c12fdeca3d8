#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0-1. Alpha is the opacity that
// fades sprites and images.
#include <cstdint>

#include "platform/core/Fields.h"

namespace bv {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  // Channel as a byte, clamped: what the back ends hand to SDL.
  static uint8_t ToByte(float channel);
};

// [r, g, b] or [r, g, b, a], {"r":..,"g":..,"b":..,"a":..} (missing channels are 1), or a hex
// string "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static bool Read(Color& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

}  // namespace bv

/*
 * Float vectors of two and three components, passed by value, with arithmetic that works per
 * component and returns new values. Two kinds of equality are offered: == compares as floats do,
 * while BitEqual compares representations. Lengths come both with and without the square root, and
 * normalizing is guarded against vectors too short to have a usable direction.
 */
#pragma once
// Points and vectors in world units. Plain aggregates so they copy freely and bind from content.
#include <bit>
#include <cmath>
#include <cstdint>

namespace bv {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero: s must be nonzero for a finite result.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Avoids the root when only comparing: a distance is within 5 when its square is at most 25.
  constexpr float SqrLength() const { return x * x + y * y; }
  // (3, 4) has length 5 and gives (0.6, 0.8). At a length of 1e-6 or less the result is the zero
  // vector, so callers can't count on unit length.
  Vector2 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vector2{x / l, y / l} : Vector2{};
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // Not explicit, so {x, y} works wherever a Vector3 is expected and lies at z 0.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 never turns into a Vector3 unnoticed.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  // Exact, without tolerance: a vector holding NaN is unequal even to itself.
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vector3{x / l, y / l, z / l} : Vector3{};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// The same bits: what a cache may key on when a reused answer must be exactly the one it replaces
// (unlike ==, -0 is not +0 and NaN is itself).
inline constexpr bool BitEqual(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline constexpr bool BitEqual(Vector2 a, Vector2 b) { return BitEqual(a.x, b.x) && BitEqual(a.y, b.y); }
inline constexpr bool BitEqual(Vector3 a, Vector3 b) {
  return BitEqual(a.x, b.x) && BitEqual(a.y, b.y) && BitEqual(a.z, b.z);
}

}  // namespace bv

#pragma once
// Named layers (up to 32) and tags. Layer 0 is "Default".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bv {

struct LayerMask {
  uint32_t bits = 0xFFFFFFFFu;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static LayerMask None() { return {0}; }
  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  bool operator==(const LayerMask&) const = default;
};

class Layers {
 public:
  Layers();
  // -1 when the name is unknown.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  // Gives a name to the first free layer, or returns the existing one; -1 when all 32 are taken.
  int Define(std::string_view name);
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, 32> names_;
};

}  // namespace bv

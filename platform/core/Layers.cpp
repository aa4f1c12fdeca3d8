/*
 * Maps layer names to numbers and mask bits through one table of 32 strings, in which an empty
 * string marks a free entry. Lookups by name go through NameToLayer, which skips free entries.
 */
#include "platform/core/Layers.h"

namespace bv {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string empty;
  return layer >= 0 && layer < 32 ? names_[layer] : empty;
}

int Layers::Define(std::string_view name) {
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  // Starts at 8, so the unnamed entries below it, such as 3, are never handed out: the first new
  // name gets 8, and -1 means 8 to 31 are taken.
  for (int i = 8; i < 32; ++i)
    if (names_[i].empty()) {
      names_[i] = std::string(name);
      return i;
    }
  return -1;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask m{0};
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) m.bits |= 1u << l;
  return m;
}

}  // namespace bv

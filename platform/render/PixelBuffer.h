#pragma once
// Pixels read back from a back end: rows top to bottom, 4 bytes a pixel in R, G, B, A order.
#include <cstdint>
#include <vector>

namespace bv {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // A transparent black pixel outside the buffer.
  Rgba8 At(int x, int y) const {
    if (!Contains(x, y)) return {};
    const uint8_t* p = &bytes[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

}  // namespace bv

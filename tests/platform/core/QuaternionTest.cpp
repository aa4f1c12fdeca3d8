#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/core/Quaternion.h"

namespace bv {
namespace {

// Bones are turned about z many times a frame, so FromEuler takes a short cut for that turn; the
// short cut must give the very bits of the turn it stands for, zero signs included, or replays
// drift.
TEST(Quaternion, EulerTurnsAboutZAreTheAngleAxisTurnsToTheBit) {
  const float angles[] = {0.f,
                          -0.f,
                          1e-30f,
                          -1e-30f,
                          0.5f,
                          -0.5f,
                          12.345f,
                          -90.f,
                          179.99f,
                          180.f,
                          -180.f,
                          255.f,
                          -300.f,
                          359.f,
                          540.f,
                          720.5f,
                          std::numeric_limits<float>::infinity()};
  const Vector3 tilts[] = {{0, 0, 0}, {0, 180, 0}, {-0.f, 0, 0}, {30, -45, 0}};
  auto bits = [](const Quaternion& q) {
    return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                   std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
  };
  for (const Vector3& tilt : tilts)
    for (float z : angles) {
      const Quaternion full = Quaternion::AngleAxis(tilt.y, {0, 1, 0}) * Quaternion::AngleAxis(tilt.x, {1, 0, 0}) *
                              Quaternion::AngleAxis(z, {0, 0, 1});
      EXPECT_EQ(bits(Quaternion::FromEuler({tilt.x, tilt.y, z})), bits(full))
          << "tilt " << tilt.x << ", " << tilt.y << " z " << z;
    }
}

}  // namespace
}  // namespace bv

/*
 * Checks the easing curves as plain functions, then how eases and loop kinds are read from and
 * written to JSON content. The curve tests call EaseValue directly and look at the ends, known
 * points, the symmetry between In and Out curves, and overshoot. The content test goes through
 * FieldCodec with a FakeContext, which collects error messages so that they can be counted.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace {

using bv::Ease;

// The cast from a running index relies on the eases being numbered from 0 without gaps. Time
// outside 0 to 1 is held to the nearer end, so -0.5 gives 0 and 1.5 gives 1. The comparison is
// exact: a curve may not stop a rounding error short of its end.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < bv::kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(bv::EaseName(ease)));
    EXPECT_EQ(bv::EaseValue(ease, 0.f), 0.f);
    EXPECT_EQ(bv::EaseValue(ease, 1.f), 1.f);
    EXPECT_EQ(bv::EaseValue(ease, -0.5f), 0.f);
    EXPECT_EQ(bv::EaseValue(ease, 1.5f), 1.f);
  }
}

// The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and Default matches
// it. InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375. InBack is negative at 0.5 because it first
// pulls back below its start.
TEST(TweenEase, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::Default, 0.5f, 0.75f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f},  {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(bv::EaseName(c.ease)));
    EXPECT_NEAR(bv::EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

// An Out curve is its In curve turned half round: out(t) = 1 - in(1 - t). For OutQuad at 0.1 that
// is 1 - 0.9 * 0.9 = 0.19.
TEST(TweenEase, OutCurvesMirrorInCurves) {
  const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
                           {Ease::InSine, Ease::OutSine},       {Ease::InBack, Ease::OutBack},
                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (const auto& p : pairs)
    for (float t : {0.1f, 0.35f, 0.6f, 0.9f}) {
      SCOPED_TRACE(std::string(bv::EaseName(p[1])) + " at " + std::to_string(t));
      EXPECT_NEAR(bv::EaseValue(p[1], t), 1 - bv::EaseValue(p[0], 1 - t), 1e-5f);
    }
}

// Only the time is clamped, not the result, so code using these curves must accept values above 1
// on the way.
TEST(TweenEase, OvershootingCurvesLeaveTheRange) {
  EXPECT_GT(bv::EaseValue(Ease::OutBack, 0.6f), 1.f);
  EXPECT_GT(bv::EaseValue(Ease::OutElastic, 0.15f), 1.f);
}

// Keeps a reference to the world, which must therefore outlive it. Resolving an object gives null,
// as eases and loop kinds refer to none.
class FakeContext : public bv::BindContext {
 public:
  explicit FakeContext(bv::World& w) : world_(w) {}
  bv::SceneObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
  void Error(const std::string& m) override { errors.push_back(m); }
  bv::World& world() override { return world_; }
  const std::string& contentRoot() const override { return root_; }
  std::vector<std::string> errors;

 private:
  bv::World& world_;
  std::string root_;
};

TEST(TweenEase, ContentNamesEasesAndLoopKindsByNameOrNumber) {
  bv::Log log;
  bv::World world(log);
  FakeContext ctx(world);
  Ease ease{};
  EXPECT_TRUE(bv::FieldCodec<Ease>::Read(ease, "InOutBack", ctx));
  EXPECT_EQ(ease, Ease::InOutBack);
  EXPECT_TRUE(bv::FieldCodec<Ease>::Read(ease, static_cast<int>(Ease::Linear), ctx));
  EXPECT_EQ(ease, Ease::Linear);
  EXPECT_EQ(bv::FieldCodec<Ease>::Write(Ease::OutBounce), "OutBounce");

  bv::LoopType loop{};
  EXPECT_TRUE(bv::FieldCodec<bv::LoopType>::Read(loop, 1, ctx));
  EXPECT_EQ(loop, bv::LoopType::PingPong);
  EXPECT_TRUE(bv::FieldCodec<bv::LoopType>::Read(loop, "Incremental", ctx));
  EXPECT_EQ(loop, bv::LoopType::Incremental);
  EXPECT_TRUE(ctx.errors.empty());

  // One bad value of each sort: an unknown name, a number above the range, one below it, and a
  // boolean, which must not pass as 1.
  for (const nlohmann::json& bad :
       {nlohmann::json("Wobbly"), nlohmann::json(99), nlohmann::json(-1), nlohmann::json(true)}) {
    ease = Ease::Linear;
    EXPECT_FALSE(bv::FieldCodec<Ease>::Read(ease, bad, ctx)) << bad.dump();
    // A failed read leaves the target as it was.
    EXPECT_EQ(ease, Ease::Linear);
    EXPECT_FALSE(bv::FieldCodec<bv::LoopType>::Read(loop, bad, ctx)) << bad.dump();
  }
  // Four bad values read by two codecs give 8, so each failed read reports exactly one error.
  EXPECT_EQ(ctx.errors.size(), 8u);
}

}  // namespace

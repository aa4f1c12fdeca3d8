/*
 * Checks how a 2D body keeps its velocity, its transform and its settings in agreement as the
 * world is stepped. Each test makes bodies through the shared physics world, writes to the body or
 * its transform, steps, and reads both back. Forces, transform writes and directly assigned fields
 * need a step to show, while impulses, setVelocity and setPosition show at once, so where Step is
 * called is part of what is tested. The last test stands apart and reads body types from JSON
 * values without a physics world.
 */
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody2D.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

namespace bv::test {
namespace {

class Rigidbody2DTest : public ::testing::Test, public PhysicsTestWorld {};

TEST_F(Rigidbody2DTest, ForceActsOverOneStepImpulseAtOnce) {
  Rigidbody2D* rb = Body("box", {0, 0});
  rb->mass = 2;
  rb->AddForce({10, 0});
  // The force is only stored here. The step turns it into 10 / 2 * kDt of velocity, and the second
  // step must add nothing more.
  EXPECT_EQ(rb->velocity().x, 0);
  Step();
  EXPECT_NEAR(rb->velocity().x, 10.f / 2 * kDt, 1e-5f);
  Step();  // the force is spent
  EXPECT_NEAR(rb->velocity().x, 10.f / 2 * kDt, 1e-5f);

  // Starting again from rest lets the impulses be read directly as impulse over mass: 10 / 2 = 5
  // and 4 / 2 = 2. The second impulse adds another 2 to y.
  rb->setVelocity({});
  rb->AddImpulse({10, 4});
  EXPECT_NEAR(rb->velocity().x, 5, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 2, 1e-5f);
  rb->AddForce({0, 4}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 4, 1e-5f);
}

TEST_F(Rigidbody2DTest, GravityMovesDynamicBodiesAndTheirTransforms) {
  Rigidbody2D* rb = Body("box", {0, 10}, BodyType::Dynamic, 1);
  rb->transform().setPosition({0, 10, 3});
  Step(50);  // one second
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
  Vector3 p = rb->transform().position();
  // The tolerance covers stepping. Adding gravity to the velocity before moving, 50 times at 0.02
  // s, falls about 5.00 units where the formula gives 4.905.
  EXPECT_NEAR(p.y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(p.z, 3) << "depth is the transform's own";
  EXPECT_EQ(rb->position().y, p.y);
}

TEST_F(Rigidbody2DTest, StaticDiscardsVelocityKinematicToDynamicKeepsOnlyItsOwn) {
  Rigidbody2D* rb = Body("box", {0, 0});
  rb->setVelocity({5, 1});
  rb->SetBodyType(BodyType::Static);
  EXPECT_EQ(rb->velocity(), Vector2{});
  // An impulse on a static body must be lost, not saved up: back as dynamic, the body is at rest
  // and stays at the origin for five steps.
  rb->AddImpulse({3, 0});
  rb->SetBodyType(BodyType::Dynamic);
  EXPECT_EQ(rb->velocity(), Vector2{});
  Step(5);
  EXPECT_EQ(rb->position(), Vector2{});

  // A kinematic body moved by its transform does not keep that motion as a dynamic one.
  rb->SetBodyType(BodyType::Kinematic);
  rb->setVelocity({1, 0});
  rb->transform().Translate({0, 0.1f, 0});
  Step();
  // The transform's move of 0.1 in one step reads as a velocity of 5 upwards. Turning dynamic
  // drops that part and keeps the 1 to the right that was set.
  EXPECT_NEAR(rb->velocity().y, 0.1f / kDt, 1e-3f);
  rb->SetBodyType(BodyType::Dynamic);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
}

TEST_F(Rigidbody2DTest, SettingsWrittenAtRunTimeApplyAtTheNextStep) {
  Rigidbody2D* rb = Body("box", {0, 0});
  rb->gravityScale = 2;
  rb->mass = 4;
  Step();
  // Mass plays no part in the fall, only gravityScale does. It shows in the impulse below, where 8
  // / 4 gives 2.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 2 * kDt, 1e-4f);
  rb->setVelocity({});
  rb->AddImpulse({8, 0});
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
  // Assigned as a plain field, not through SetBodyType, so the change is only expected after a
  // step.
  rb->bodyType = BodyType::Static;
  Step();
  EXPECT_EQ(rb->velocity(), Vector2{});

  rb->mass = -1;  // bad content: reported once, a mass of 1 is used
  rb->bodyType = BodyType::Dynamic;
  // Two steps give a repeated message the chance to appear; the whole log is compared below, so a
  // second line would fail.
  Step(2);
  rb->setVelocity({});
  rb->AddImpulse({3, 0});
  EXPECT_NEAR(rb->velocity().x, 3, 1e-5f);
  EXPECT_EQ(logged.Lines(), std::vector<std::string>{"Rigidbody2D on 'box': mass must be a positive number; using 1"});
}

TEST_F(Rigidbody2DTest, TransformSetByGameCodeMovesTheBodyAndKeepsItsVelocity) {
  Rigidbody2D* rb = Body("box", {0, 0});
  rb->setVelocity({1, 0});
  rb->transform().setPosition({10, 5, 0});
  Step();
  // The new place is taken first and the step then moves on from it, hence 10 plus one step at
  // speed 1.
  EXPECT_NEAR(rb->position().x, 10 + kDt, 1e-4f);
  EXPECT_NEAR(rb->position().y, 5, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);

  rb->setPosition({-3, 0});
  EXPECT_EQ(rb->position(), (Vector2{-3, 0}));
  EXPECT_EQ(rb->transform().position().x, -3);
}

TEST_F(Rigidbody2DTest, KinematicFollowsItsTransformAndCarriesWhatStandsOnIt) {
  Rigidbody2D* platform = Body("platform", {0, 0}, BodyType::Kinematic);
  auto* deck = platform->GetComponent<BoxCollider2D>();
  deck->size = {6, 0.5f};
  deck->Refresh();
  // The deck's top is at 0.25 and the box, half a unit high, has its bottom at 0.5 - 0.25 = 0.25,
  // so it starts just touching.
  Rigidbody2D* box = Body("box", {0, 0.5f}, BodyType::Dynamic, 1);
  box->GetComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  box->GetComponent<BoxCollider2D>()->Refresh();
  Step(25);  // settle
  float startX = box->position().x;

  // A tween-like mover: 2 units per second to the right, written to the transform.
  for (int i = 0; i < 50; ++i) {
    platform->transform().Translate({2 * kDt, 0, 0});
    Step();
  }
  EXPECT_NEAR(platform->position().x, 2, 1e-3f);
  EXPECT_NEAR(platform->transform().position().x, 2, 1e-5f) << "the transform stays the mover's";
  EXPECT_NEAR(platform->velocity().x, 2, 1e-3f);
  // Less than the platform's 2 units, because the box starts at rest and friction has to bring it
  // up to speed.
  EXPECT_GT(box->position().x - startX, 1.2f) << "friction carried the box";
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f) << "still standing on the deck";

  // A jump of more than two units places the platform instead of flinging the box.
  platform->transform().setPosition({40, 0, 0});
  Step();
  EXPECT_NEAR(platform->position().x, 40, 1e-4f);
  // Read as motion, 38 units in one step would be a speed of about 1900. The limit of 3 leaves
  // room for the 2 the box was already carried at.
  EXPECT_LT(std::abs(box->velocity().x), 3.f);
}

TEST(BodyTypeSetting, ReadsNamesAndNumbers) {
  struct Ctx : BindContext {
    SceneObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
    void Error(const std::string& m) override { errors.push_back(m); }
    World& world() override { return *w; }
    const std::string& contentRoot() const override { return root; }
    // Stays null, so reading a body type must not ask the context for its world.
    World* w = nullptr;
    std::string root;
    std::vector<std::string> errors;
  } ctx;
  struct Case {
    nlohmann::json value;
    bool ok;
    BodyType expected;
  };
  // Names match whatever their case. A boolean is refused although JSON's true could pass for 1,
  // and so are unknown names and numbers out of range.
  const Case cases[] = {{"Static", true, BodyType::Static},   {"kinematic", true, BodyType::Kinematic},
                        {2, true, BodyType::Static},          {0, true, BodyType::Dynamic},
                        {"Floaty", false, BodyType::Dynamic}, {7, false, BodyType::Dynamic},
                        {true, false, BodyType::Dynamic}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    BodyType t = BodyType::Dynamic;
    ctx.errors.clear();
    EXPECT_EQ(FieldCodec<BodyType>::Read(t, c.value, ctx), c.ok);
    EXPECT_EQ(t, c.expected);
    // An error is reported exactly when the read fails.
    EXPECT_EQ(ctx.errors.empty(), c.ok);
  }
  EXPECT_EQ(FieldCodec<BodyType>::Write(BodyType::Kinematic), "Kinematic");
}

}  // namespace
}  // namespace bv::test

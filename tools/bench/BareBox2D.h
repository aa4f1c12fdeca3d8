#pragma once
// Plain Box2D bodies for the benchmarks that measure our physics against Box2D alone.
#include <box2d/box2d.h>

namespace bench {

inline b2Body* AddStaticBox(b2World& world, float x, float y, float width, float height) {
  b2BodyDef def;
  def.position.Set(x, y);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(width / 2, height / 2);
  body->CreateFixture(&shape, 0);
  return body;
}

// An upright capsule like the character's: a box between two circles, not turning.
inline b2Body* AddCapsule(b2World& world, float x, float y, float radius, float halfStraight) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.fixedRotation = true;
  def.position.Set(x, y);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape middle;
  middle.SetAsBox(radius, halfStraight);
  body->CreateFixture(&middle, 1);
  for (float end : {-halfStraight, halfStraight}) {
    b2CircleShape cap;
    cap.m_p.Set(0, end);
    cap.m_radius = radius;
    body->CreateFixture(&cap, 1);
  }
  return body;
}

}  // namespace bench

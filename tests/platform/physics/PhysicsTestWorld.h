#pragma once
// A small world with physics for the physics tests, and a component that writes down every
// contact callback it receives.
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv::test {

// Lines like "zone enter player", "box hit ground".
class ContactRecorder : public Component {
  BV_COMPONENT(ContactRecorder)

 public:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("hit", *c.collider);
    lastCollision = c;
  }
  void OnCollisionExit(const Collision& c) override { Note("part", *c.collider); }

  Collision lastCollision;

 private:
  void Note(const char* what, Collider& other) {
    Lines().push_back(object().name() + " " + what + " " + other.object().name());
  }
};

struct PhysicsTestWorld {
  static constexpr float kDt = 0.02f;

  Log log;
  LogCapture logged{log};
  World world{log};
  PhysicsWorld physics{world};
  int ground = world.layers().NameToLayer("Ground");

  PhysicsTestWorld() {
    world.AddSystem(&physics);
    ContactRecorder::Lines().clear();
  }
  // The physics goes before the World here, so every test also runs components outliving it.
  ~PhysicsTestWorld() { world.RemoveSystem(&physics); }

  SceneObject* Object(const std::string& name, Vector2 at, int layer = 0) {
    SceneObject* o = world.CreateObject(name);
    o->setLayer(layer);
    o->transform().setPosition(Vector3(at));
    return o;
  }
  BoxCollider2D* StaticBox(const std::string& name, Vector2 center, Vector2 size, int layer = -1) {
    SceneObject* o = Object(name, center, layer < 0 ? ground : layer);
    world.BeginBatch();
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    world.CommitBatch();
    return box;
  }
  // A body added after its collider: the collider moves over to it.
  template <typename Shape = BoxCollider2D>
  Rigidbody2D* Body(const std::string& name, Vector2 at, BodyType type = BodyType::Dynamic, float gravityScale = 0) {
    SceneObject* o = Object(name, at);
    world.BeginBatch();
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    rb->gravityScale = gravityScale;
    o->AddComponent<Shape>();
    world.CommitBatch();
    return rb;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) physics.OnPhysicsStep(world, kDt);
  }
  std::vector<std::string> TakeLines() {
    std::vector<std::string> out;
    out.swap(ContactRecorder::Lines());
    return out;
  }
};

}  // namespace bv::test

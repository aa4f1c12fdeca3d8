#pragma once
// A subsystem that the World drives at fixed points of the frame (physics, tweens, animation,
// rendering, input). Systems run in the order they were added; World::AddSystem also provides each
// as a service under its own class (world.Service<PhysicsWorld>()).
namespace bv {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput(World&) {}
  // After the fixed updates of one fixed step: advance the simulation, deliver contacts.
  virtual void OnPhysicsStep(World&, float /*dt*/) {}
  virtual void OnTweens(World&) {}
  virtual void OnAnimation(World&) {}
  virtual void OnRender(World&) {}
  // The scene's objects are gone; drop whatever referred to them.
  virtual void OnSceneUnloaded(World&) {}
};

}  // namespace bv

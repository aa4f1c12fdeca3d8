#pragma once
// Drives its object along Path (offsets from where the object stood at start), one step per
// physics step: at a constant speed or easing out, looping or back and forth, waiting Delays[i]
// after arriving at point i, and, if asked, only while the character is inside its trigger area.
// The position is written to the transform: a static or kinematic body (or none) follows it. A
// kinematic one also carries what stands on it through the contact; a static one carries nothing
// by itself (pair it with PlayerCheckTrigger, as the lift prefab does). A dynamic body would fall
// and fight the path, so start turns it kinematic and says so in the log.
//
// The point cursor is endless and reads Path anew on every step, so content may change the list
// while the object moves. A MinDistanceToGoal of 0 is never reached (the test is strictly less).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace bv {

class PathMovement : public Component {
  BV_COMPONENT(PathMovement)

 public:
  enum class MovementDirection : int32_t { Ascending = 0, Descending = 1 };
  enum class PossibleMovementType : int32_t { ConstantSpeed = 0, EaseOut = 1 };

  // An endless sequence over the owner's Path: the first MoveNext yields point 0, each later one
  // steps the index by the owner's _direction (wrapping when looping, turning at the ends when
  // going back and forth) and keeps the owner's _currentIndex up to date. Holds no list of its own.
  class PathEnumerator {
   public:
    PathEnumerator() = default;
    explicit PathEnumerator(PathMovement* owner) : owner_(owner) {}
    // False only for a missing owner or an empty Path.
    bool MoveNext();
    Vector3 Current() const;
    int index() const { return index_; }

   private:
    PathMovement* owner_ = nullptr;
    int index_ = 0;
    bool started_ = false;
  };

  // Settings.
  bool LoopPath = true;
  std::vector<Vector3> Path;
  MovementDirection InitialMovementDirection = MovementDirection::Ascending;
  float Speed = 1;
  PossibleMovementType MovementType = PossibleMovementType::ConstantSpeed;
  bool OnlyMovesWhenPlayerIsColliding = false;
  std::vector<float> Delays;
  float MinDistanceToGoal = 0.1f;
  bool _flip = false;

  Vector3 CurrentSpeed() const { return currentSpeed_; }

  void Start() override;
  void FixedUpdate() override;
  virtual void MoveAlongThePath();
  virtual PathEnumerator GetPathEnumerator();
  virtual void ChangeDirection();
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Editor drawing hook; the game draws nothing.
  virtual void OnDrawGizmos() {}

 protected:
  Vector3 Goal() const;

  PathEnumerator _currentPoint;
  int _direction = 1;
  Vector3 _initialPosition{};
  Vector3 _finalPosition{};
  bool _collidingWithPlayer = false;
  float _waiting = 0;
  int _currentIndex = 0;

 private:
  Vector3 currentSpeed_{};
  Vector3 _OriginalTransformPosition{};
  Vector3 originalScale{1, 1, 1};
};

}  // namespace bv

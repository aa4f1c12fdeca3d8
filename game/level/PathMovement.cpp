/*
 * Moves an object through a list of offsets from its starting place. Start fixes that origin,
 * creates the cursor and puts the object on point 0. Each FixedUpdate then passes the contact and
 * waiting gates, lets MoveAlongThePath take one step towards Goal(), and advances the cursor once
 * the goal is near enough. Cursor and component share _direction and _currentIndex: the cursor
 * turns the direction at the ends, and the index picks the delay.
 */
#include "game/level/PathMovement.h"

#include <algorithm>
#include <cmath>

#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv {

BV_DEFINE_COMPONENT(PathMovement)

void PathMovement::Describe(TypeBuilder<PathMovement>& t) {
  t.Field("LoopPath", &PathMovement::LoopPath)
      .Field("Path", &PathMovement::Path)
      .Field("InitialMovementDirection", &PathMovement::InitialMovementDirection)
      .Field("Speed", &PathMovement::Speed)
      .Field("MovementType", &PathMovement::MovementType)
      .Field("OnlyMovesWhenPlayerIsColliding", &PathMovement::OnlyMovesWhenPlayerIsColliding)
      .Field("Delays", &PathMovement::Delays)
      .Field("MinDistanceToGoal", &PathMovement::MinDistanceToGoal)
      .Field("_flip", &PathMovement::_flip);
  t.Operation("MoveAlongThePath", &PathMovement::MoveAlongThePath)
      .Operation("ChangeDirection", &PathMovement::ChangeDirection);
}

// With three points and LoopPath off the indices run 0, 1, 2, 1, 0, 1. The end the cursor stands
// on sets the direction there, so a Descending start changes nothing in this mode.
bool PathMovement::PathEnumerator::MoveNext() {
  if (!owner_ || owner_->Path.empty()) return false;
  const int n = static_cast<int>(owner_->Path.size());
  if (!started_) {
    started_ = true;
    index_ = 0;
  } else if (n == 1) {
    index_ = 0;
  } else if (owner_->LoopPath) {
    // With three points a Descending loop runs 0, 2, 1, 0: the step from 0 gives -1, which wraps
    // to 2.
    index_ += owner_->_direction;
    if (index_ < 0) index_ = n - 1;
    if (index_ >= n) index_ = 0;
  } else if (index_ <= 0) {
    owner_->_direction = 1;
    index_ += 1;
  } else if (index_ >= n - 1) {
    owner_->_direction = -1;
    index_ -= 1;
  } else {
    index_ += owner_->_direction;
  }
  // The list may have shrunk since the last request.
  index_ = std::clamp(index_, 0, n - 1);
  owner_->_currentIndex = index_;
  return true;
}

Vector3 PathMovement::PathEnumerator::Current() const {
  if (!owner_ || owner_->Path.empty()) return {};
  return owner_->Path[static_cast<size_t>(std::min(index_, static_cast<int>(owner_->Path.size()) - 1))];
}

PathMovement::PathEnumerator PathMovement::GetPathEnumerator() { return PathEnumerator(this); }

void PathMovement::Start() {
  if (Rigidbody2D* body = GetComponent<Rigidbody2D>(); body && body->GetBodyType() == BodyType::Dynamic) {
    log().Warning("PathMovement on '" + object().name() + "': its body is dynamic; made kinematic to follow the path");
    body->SetBodyType(BodyType::Kinematic);
    body->setVelocity({0, 0});  // a kinematic body keeps its own velocity on top of the path's
  }
  if (Path.empty()) return;
  originalScale = transform().localScale();
  _direction = InitialMovementDirection == MovementDirection::Ascending ? 1 : -1;
  _currentPoint = GetPathEnumerator();
  // This first call selects point 0, where the object is placed below. The first unblocked physics
  // step therefore already finds its goal reached, and Delays[0] is waited out before the object
  // leaves.
  _currentPoint.MoveNext();
  _OriginalTransformPosition = transform().position();
  transform().setPosition(_OriginalTransformPosition + _currentPoint.Current());
}

Vector3 PathMovement::Goal() const { return _OriginalTransformPosition + _currentPoint.Current(); }

void PathMovement::FixedUpdate() {
  if (Path.empty()) return;
  if (OnlyMovesWhenPlayerIsColliding && !_collidingWithPlayer) return;
  const float dt = time().deltaTime();
  // The contact gate above returns first, so with OnlyMovesWhenPlayerIsColliding a delay runs down
  // only while the character is inside. Below zero the exact value does not matter; the next delay
  // overwrites it.
  _waiting -= dt;
  if (_waiting > 0) {
    currentSpeed_ = {};
    return;
  }
  _initialPosition = transform().position();
  MoveAlongThePath();
  // The world position walks the parent chain; read it once (advancing the cursor moves nothing).
  _finalPosition = transform().position();
  if ((_finalPosition - Goal()).SqrLength() < MinDistanceToGoal * MinDistanceToGoal) {
    // The delay must be read before MoveNext, which changes _currentIndex to the next point. A
    // point without an entry in Delays sets no wait.
    if (_currentIndex >= 0 && _currentIndex < static_cast<int>(Delays.size()))
      _waiting = Delays[static_cast<size_t>(_currentIndex)];
    _currentPoint.MoveNext();
  }
  // The speed comes from the distance really covered in this step, so it also holds for easing and
  // for a shortened last step.
  currentSpeed_ = dt > 0 ? (_finalPosition - _initialPosition) * (1 / dt) : Vector3{};
  if (_flip)
    transform().setLocalScale(
        {currentSpeed_.x >= 0 ? -originalScale.x : originalScale.x, originalScale.y, originalScale.z});
}

void PathMovement::MoveAlongThePath() {
  const Vector3 position = transform().position();
  const Vector3 goal = Goal();
  const float dt = time().deltaTime();
  switch (MovementType) {
    case PossibleMovementType::ConstantSpeed: {
      const Vector3 to = goal - position;
      const float distance = to.Length();
      const float step = std::max(Speed, 0.f) * dt;  // a negative speed would walk away for ever
      // At Speed 2 and a step of 0.02 s the stride is 0.04: from 1 unit away the object moves
      // 0.04, from 0.03 away it lands on the goal instead of overshooting.
      transform().setPosition(distance <= step || distance == 0 ? goal : position + to * (step / distance));
      break;
    }
    case PossibleMovementType::EaseOut:
      // Covers a share of what is left: Speed 5 at 0.02 s closes a tenth of the gap each step. The
      // clamp keeps a large Speed from passing the goal.
      transform().setPosition(position + (goal - position) * std::clamp(Speed * dt, 0.f, 1.f));
      break;
    default:
      break;  // a value content made up: the object stays
  }
}

void PathMovement::ChangeDirection() {
  _direction = -_direction;
  _currentPoint.MoveNext();
}

void PathMovement::OnTriggerEnter(Collider& other) {
  if (other.object().GetComponent<PlayerMovement>()) _collidingWithPlayer = true;
}

void PathMovement::OnTriggerExit(Collider& other) {
  if (other.object().GetComponent<PlayerMovement>()) _collidingWithPlayer = false;
}

}  // namespace bv

#pragma once
// Feeds the character's animation state machine: copies the movement flags, vertical velocity and
// horizontal intent into animation parameters every frame, fires the idle, death and victory
// parameters on request, and receives the animation data's events (footsteps, the next monkey-bar
// step, the end of a climb-up). It sits on the character's visual child, next to the Animator;
// the movement, input and body sit on the parent.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Animator;
class GameAudioManager;
class PlayerInput;
class PlayerMovement;
class Rigidbody2D;

class PlayerAnimations : public Component {
  BV_COMPONENT(PlayerAnimations)

 public:
  Ref<PlayerMovement> movement;
  Ref<Rigidbody2D> rigidBody;
  Ref<PlayerInput> input;
  Ref<Animator> anim;
  bool stopAnimatorUpdates = false;
  Ref<GameAudioManager> gameAudio;

  void Start() override;
  void Update() override;

  void SetIdle();
  void SetDeath();
  void SetVictory();
  void ResetVictory();
  void Railing2();
  void Railing3();
  void ResetUpdates();
  void NextRailingStep();
  void StepAudio();
  void GroundHitAudio() {}
  void ChangeJumpType();

 private:
  int hangingParamID = 0, groundParamID = 0, fallParamID = 0, inAirParamID = 0, climbParamID = 0, monkeyBarParamID = 0,
      speedParamID = 0, zeroSpeedParamID = 0, setIdleParamID = 0, stopUpdateParamID = 0, deadParamID = 0,
      victoryParamID = 0, jumpNumParamID = 0, railing2StateID = 0, railing3StateID = 0;
  float runSpeed_ = 0;       // the character's own run speed, taken at start
  float animatorSpeed_ = 1;  // the animator's speed from content
};

}  // namespace bv

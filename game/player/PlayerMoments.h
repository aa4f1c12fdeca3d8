#pragma once
// The two moments a player should feel. Death: the screen flashes, the figure blushes red, a burst
// of shards comes from the pool and the camera shakes (the death sound is the controller's own).
// The end portal: the figure shrinks and fades into the portal with a burst and a chime while the
// level music dips, before the level-complete panel and its fanfare.
//
// It watches the character's flags after the frame's updates instead of being called, so the
// character's controller and the level elements keep their flow untouched; nothing here moves the
// character's body, only its visual child, so play is the same with or without it.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Color.h"

namespace bv {

class AudioSource;
class CameraController;
class ObjectPoolController;
class PlayerMovement;
class SpriteRenderer;

class PlayerMoments : public Component {
  BV_COMPONENT(PlayerMoments)
 public:
  Ref<PlayerMovement> player;
  Ref<CameraController> cameraController;
  Ref<ObjectPoolController> deathBurst;
  Ref<ObjectPoolController> portalBurst;
  Ref<SpriteRenderer> flash;  // a screen-sized sprite on the camera, hidden between flashes
  Ref<AudioSource> sound;
  Ref<AudioSource> music;
  AudioClip sfx_portal;

  float flashAlpha = 0.5f;
  float flashSeconds = 0.3f;
  Color hitColor{1, 0.35f, 0.3f, 1};
  float hitSeconds = 0.45f;
  float shakeAmplitude = 0.3f;
  float shakeSeconds = 0.4f;
  float drawInSeconds = 0.7f;
  float portalHeight = 1;  // the portal's middle above its root
  float musicDip = 0.3f;   // the music's share while the portal takes the runner in
  float musicBack = 2.3f;  // seconds after the portal: the volume returns before the fanfare

  void Start() override;
  void LateUpdate() override;

 private:
  void Died();
  void ReachedPortal();

  SceneObject* visual_ = nullptr;
  std::vector<SpriteRenderer*> figure_;
  std::vector<Color> figureColors_;
  bool watching_ = false, wasDead_ = false, wasArmed_ = false;
  float flashLeft_ = 0, hitLeft_ = 0;
  float portalTime_ = -1;  // seconds since the portal; negative before it
  Vector3 portalCentre_{}, visualPosition_{}, visualScale_{1, 1, 1};
  float musicVolume_ = 1;
};

}  // namespace bv

/*
 * Plays the death and portal effects by comparing the character's flags with the copies kept from
 * the frame before. A change calls Died or ReachedPortal, which fire the one-off parts and set the
 * start values and timers; LateUpdate then advances those timers, beginning in the same frame.
 * Start must have gathered the figure's renderers, since the blush and the fade both work on that
 * list. An effect whose reference is unset is skipped while the others still run.
 */
#include "game/player/PlayerMoments.h"

#include <algorithm>

#include "game/camera/CameraController.h"
#include "game/level/PortalEnd.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerMovement.h"
#include "game/pool/ObjectPoolController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

BV_DEFINE_COMPONENT(PlayerMoments)
void PlayerMoments::Describe(TypeBuilder<PlayerMoments>& t) {
  t.Field("player", &PlayerMoments::player);
  t.Field("cameraController", &PlayerMoments::cameraController);
  t.Field("deathBurst", &PlayerMoments::deathBurst);
  t.Field("portalBurst", &PlayerMoments::portalBurst);
  t.Field("flash", &PlayerMoments::flash);
  t.Field("sound", &PlayerMoments::sound);
  t.Field("music", &PlayerMoments::music);
  t.Field("sfx_portal", &PlayerMoments::sfx_portal);
  t.Field("flashAlpha", &PlayerMoments::flashAlpha);
  t.Field("flashSeconds", &PlayerMoments::flashSeconds);
  t.Field("hitColor", &PlayerMoments::hitColor);
  t.Field("hitSeconds", &PlayerMoments::hitSeconds);
  t.Field("shakeAmplitude", &PlayerMoments::shakeAmplitude);
  t.Field("shakeSeconds", &PlayerMoments::shakeSeconds);
  t.Field("drawInSeconds", &PlayerMoments::drawInSeconds);
  t.Field("portalHeight", &PlayerMoments::portalHeight);
  t.Field("musicDip", &PlayerMoments::musicDip);
  t.Field("musicBack", &PlayerMoments::musicBack);
}

// The figure's renderers are gathered once: the outfit applier swaps their sprites, never the
// renderers themselves, so the list stays valid for the scene's life.
void PlayerMoments::Start() {
  if (SpriteRenderer* f = flash.get()) f->setEnabled(false);
  PlayerMovement* p = player.get();
  if (!p) return;
  if (PlayerAnimations* a = p->object().GetComponentInChildren<PlayerAnimations>(true)) visual_ = &a->object();
  if (visual_) visual_->GetComponentsInChildren<SpriteRenderer>(figure_, true);
  // Kept the same length as figure_, so one index serves both; the colours themselves are stored
  // at a death.
  figureColors_.resize(figure_.size());
}

void PlayerMoments::LateUpdate() {
  const float dt = time().deltaTime();
  PlayerMovement* p = player.get();
  if (p) {
    // The portal disarms the fall watch (deadUpdate) and nothing else does: that is its mark.
    if (watching_ && p->isDead && !wasDead_) Died();
    if (watching_ && wasArmed_ && !p->deadUpdate && !p->isDead) ReachedPortal();
    // The first pass just records the flags, so a character that begins dead or with its fall
    // watch off sets off no effect. The copies are taken after the comparisons, which need the
    // previous frame's values.
    watching_ = true;
    wasDead_ = p->isDead;
    wasArmed_ = p->deadUpdate;
  }

  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (SpriteRenderer* f = flash.get()) {
      // Fades in a straight line: with 0.5 over 0.3 seconds, alpha is 0.25 when 0.15 seconds are
      // left. The clamp keeps the last step from going below 0.
      f->color.a = flashAlpha * std::max(0.f, flashLeft_) / flashSeconds;
      if (flashLeft_ <= 0) f->setEnabled(false);
    }
  }
  if (hitLeft_ > 0) {
    hitLeft_ -= dt;
    // Runs from 1 to 0. A green of 0.8 with a hit green of 0.35 starts at 0.28, is 0.54 halfway,
    // and is back at exactly 0.8 on the last pass, because k is clamped to 0. Alpha is left as it
    // stands, so the blush does not undo the portal's fade.
    const float k = std::max(0.f, hitLeft_) / hitSeconds;
    for (size_t i = 0; i < figure_.size(); ++i) {
      const Color& c = figureColors_[i];
      figure_[i]->color = {c.r + (hitColor.r * c.r - c.r) * k, c.g + (hitColor.g * c.g - c.g) * k,
                           c.b + (hitColor.b * c.b - c.b) * k, figure_[i]->color.a};
    }
  }
  if (portalTime_ >= 0) {
    // Testing the time before the step lets the frame that passes drawInSeconds still run once
    // with u at 1, so the figure ends at a tenth of its size and fully transparent even after a
    // long frame.
    const float before = portalTime_;
    portalTime_ += dt;
    if (visual_ && before < drawInSeconds) {
      // The pull is quick at first (the body may still be running on past the portal), the
      // figure shrinks steadily and fades late, so it is seen going in.
      const float u = std::min(1.f, portalTime_ / drawInSeconds);
      // At u = 0.5 the figure has covered 0.75 of the way, has 0.55 of its scale and still has
      // 0.875 alpha.
      const float pull = 1 - (1 - u) * (1 - u);
      Transform& t = visual_->transform();
      // The start point is worked out anew from the saved local position, so it follows a parent
      // that is still moving. Starting from the figure's current position would add each frame's
      // pull to the last.
      const Vector3 home = t.parent() ? t.parent()->TransformPoint(visualPosition_) : visualPosition_;
      t.setPosition(home + (portalCentre_ - home) * pull);
      t.setLocalScale(visualScale_ * (1 - 0.9f * u));
      for (SpriteRenderer* r : figure_) r->color.a = 1 - u * u * u;
    }
    // True just in the frame that crosses musicBack, so the volume is restored once and later
    // changes to it are left alone.
    if (AudioSource* m = music.get(); m && before < musicBack && portalTime_ >= musicBack) m->setVolume(musicVolume_);
  }
}

void PlayerMoments::Died() {
  PlayerMovement* p = player.get();
  const Vector3 at = p->transform().position() + Vector3{0, 0.9f, 0};
  if (SpriteRenderer* f = flash.get()) {
    f->setEnabled(true);
    f->color.a = flashAlpha;
    flashLeft_ = flashSeconds;
  }
  // During a running blush the renderers hold tinted colours; saving those would make the red
  // permanent, so the earlier copies are kept.
  if (hitLeft_ <= 0)
    for (size_t i = 0; i < figure_.size(); ++i) figureColors_[i] = figure_[i]->color;
  hitLeft_ = hitSeconds;
  if (ObjectPoolController* pool = deathBurst.get()) pool->Spawn(at);
  if (CameraController* camera = cameraController.get()) camera->Shake(shakeAmplitude, shakeSeconds);
}

void PlayerMoments::ReachedPortal() {
  PlayerMovement* p = player.get();
  const PortalEnd* portal = world().FindComponent<PortalEnd>();
  // With no portal in the scene the figure shrinks towards a point above the character itself.
  portalCentre_ = (portal ? portal->transform().position() : p->transform().position()) + Vector3{0, portalHeight, 0};
  if (visual_) {
    visualPosition_ = visual_->transform().localPosition();
    visualScale_ = visual_->transform().localScale();
  }
  portalTime_ = 0;
  if (ObjectPoolController* pool = portalBurst.get()) pool->Spawn(portalCentre_);
  if (AudioSource* s = sound.get(); s && !sfx_portal.empty()) s->PlayOneShot(sfx_portal);
  if (AudioSource* m = music.get()) {
    // The volume must be read before it is lowered, as this is the value restored later: 0.8 dips
    // to 0.24 and comes back to 0.8.
    musicVolume_ = m->volume();
    m->setVolume(musicVolume_ * musicDip);
  }
}

}  // namespace bv

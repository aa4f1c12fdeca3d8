#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <limits>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(ClipPlayer)
void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& t) {
  t.Field("clip", &ClipPlayer::clip_);
  t.Field("speed", &ClipPlayer::speed);
  t.Field("loop", &ClipPlayer::loop);
  t.Field("updateMode", &ClipPlayer::updateMode);
  t.Operation("Play", &ClipPlayer::Play);
  t.Operation("Stop", &ClipPlayer::Stop);
  t.Operation("Rewind", &ClipPlayer::Rewind);
}

void ClipPlayer::OnEnable() {
  if (!system_) {
    system_ = world().Service<Animation>();
    if (system_) system_->Register(*this);
  } else {
    system_->SetLive(*this, true);
  }
}

void ClipPlayer::OnDisable() {
  if (system_) system_->SetLive(*this, false);
}

void ClipPlayer::Start() {
  if (clip_.asset != bound_) Bind();
}

void ClipPlayer::OnDestroy() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

void ClipPlayer::SetClip(ClipHandle handle) {
  clip_ = std::move(handle);
  if (started()) Bind();
}

void ClipPlayer::SetClip(std::shared_ptr<const AnimationClip> clip) {
  std::string path = clip ? clip->source() : std::string();
  SetClip(ClipHandle{std::move(path), std::move(clip)});
}

void ClipPlayer::Bind() {
  bound_ = clip_.asset;
  time_ = 0;
  fresh_ = true;
  ++generation_;
  quietUntil_ = -1;
  binding_.Clear();
  pose_.clear();
  spritesOnly_ = false;
  if (!bound_) return;
  std::vector<AnimationChannel> channels;
  for (const auto& c : bound_->curves()) channels.push_back(c.channel);
  binding_.Bind(object(), channels, bound_->source(), log());
  pose_.assign(binding_.size(), PoseValue{});
  spritesOnly_ = std::all_of(bound_->curves().begin(), bound_->curves().end(), [](const AnimationClip::Curve& c) {
    return c.channel.property == AnimatedProperty::Sprite;
  });
  AnimationEvents::Check(object(), *bound_, bound_->source(), log());
}

void ClipPlayer::setPlaybackTime(float seconds) {
  time_ = std::max(0.f, seconds);
  fresh_ = true;
  ++generation_;
  quietUntil_ = -1;
}

// Within one pass the sampled clip time only grows with time_, so every curve holds its key until
// the clip time reaches the next key's time (or the pass ends). The margin covers the rounding of
// the clip time to float and of the pass start, so that no key change is ever skipped.
double ClipPlayer::QuietUntil(float t) const {
  const AnimationClip& clip = *bound_;
  const float length = clip.length();
  if (!loop && time_ >= length) return std::numeric_limits<double>::infinity();  // held at the end
  float next = loop ? length : std::numeric_limits<float>::infinity();
  for (const auto& curve : clip.curves()) {
    const size_t i = curve.KeyAt(t);
    if (i + 1 < curve.times.size()) next = std::min(next, curve.times[i + 1]);
  }
  if (next == std::numeric_limits<float>::infinity()) return next;
  const double margin = 1e-4 * static_cast<double>(length);
  return time_ + (static_cast<double>(next) - static_cast<double>(t)) - margin;
}

void ClipPlayer::Tick(float deltaSeconds) {
  if (clip_.asset != bound_) Bind();
  if (!bound_) return;
  const double step = static_cast<double>(deltaSeconds) * std::max(speed, 0.f);
  if (!(step > 0)) return;
  // An event may replace the clip, so a clip with events is held to the end of the tick; one
  // without (a spinning coin) is not, which spares two atomic counts a player a frame.
  const AnimationClip* clip = bound_.get();
  const std::shared_ptr<const AnimationClip> held = clip->events().empty() ? nullptr : bound_;
  const double from = time_;
  time_ += step;
  const bool includeFrom = fresh_;
  fresh_ = false;

  if (!pose_.empty() && !(time_ < quietUntil_ && loop == quietLoop_)) {
    binding_.SetRest(pose_);
    const float t = clip->SampleTime(time_, loop);
    const auto& curves = clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
      if (curves[i].channel.property == AnimatedProperty::Sprite)
        pose_[i].sprite = curves[i].SampleSprite(t);
      else
        pose_[i].number = curves[i].Sample(t);
    }
    binding_.Write(pose_);
    if (spritesOnly_) {
      quietUntil_ = QuietUntil(t);
      quietLoop_ = loop;
    }
  }

  const uint32_t generation = generation_;
  SceneObject& target = object();
  clip->ForEachEventPassed(from, time_, loop, includeFrom, [&](const AnimationClip::Event& e) {
    AnimationEvents::Send(target, e.operation);
    return generation_ == generation && isActiveAndEnabled();
  });
}

}  // namespace bv

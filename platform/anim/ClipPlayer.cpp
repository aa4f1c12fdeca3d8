#include "platform/anim/ClipPlayer.h"

#include <algorithm>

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
  }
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
  binding_.Clear();
  pose_.clear();
  if (!bound_) return;
  std::vector<AnimationChannel> channels;
  for (const auto& c : bound_->curves()) channels.push_back(c.channel);
  binding_.Bind(object(), channels, bound_->source(), log());
  pose_.assign(binding_.size(), PoseValue{});
  AnimationEvents::Check(object(), *bound_, bound_->source(), log());
}

void ClipPlayer::setPlaybackTime(float seconds) {
  time_ = std::max(0.f, seconds);
  fresh_ = true;
  ++generation_;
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

  if (!pose_.empty()) {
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
  }

  const uint32_t generation = generation_;
  SceneObject& target = object();
  clip->ForEachEventPassed(from, time_, loop, includeFrom, [&](const AnimationClip::Event& e) {
    AnimationEvents::Send(target, e.operation);
    return generation_ == generation && isActiveAndEnabled();
  });
}

}  // namespace bv

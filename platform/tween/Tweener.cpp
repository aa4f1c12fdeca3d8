/*
 * Runs tweens from creation to recycling. A creation call fills an Entry, and Add appends it to
 * live_ and returns a handle made from its id. Each tween phase OnTweens walks live_ and passes
 * running entries through Advance, ApplyPlay and Write, until Finish marks them dead. A dead entry
 * stays in live_ until walking_ is back at zero, when Recycle moves it to free_; setters and
 * callbacks can re-enter this class in mid-walk, so nothing may be removed earlier.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace bv {
namespace {

// NaN, infinite and negative durations become 0, which Advance treats as an instant play.
float SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0; }

// Into [-180, 180): the short way from one angle to another.
float ShortestTurn(float degrees) {
  // From 350 to 10 the difference is -340: adding 180 gives -160, fmod keeps that sign, adding 360
  // gives 200, and the result is a turn of 20. A half turn of 180 comes out as -180.
  float d = std::fmod(degrees + 180.f, 360.f);
  if (d < 0) d += 360.f;
  return d - 180.f;
}

Vector3 ExactLerp(Vector3 a, Vector3 b, float f) {
  // a*(1-f) + b*f, unlike a + (b-a)*f, gives b itself at f = 1.
  return a * (1 - f) + b * f;
}

}  // namespace

Tweener::Tweener() {
  pool_.reserve(64);
  free_.reserve(64);
  live_.reserve(64);
}

Tweener::~Tweener() = default;

// ---- creation ----

Tween Tweener::Add(Entry&& entry) {
  Entry* e;
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
  } else {
    pool_.push_back(std::make_unique<Entry>());
    free_.reserve(pool_.size());  // recycling never allocates
    e = pool_.back().get();
  }
  *e = std::move(entry);
  // A reused entry gets a fresh id, so handles to its former tween find nothing. Ids only grow and
  // entries join at the back, which keeps live_ sorted for the binary search in Find.
  e->id = nextId_++;
  e->duration = SafeSeconds(e->duration);
  e->ignoreTimeScale = defaultIgnoreTimeScale_;
  live_.push_back(e);
  return Tween(this, e->id);
}

Tweener::Entry Tweener::ObjectEntry(SceneObject& object, Property property, Vector3 goal, float duration,
                                    RotateMode mode) {
  Entry e;
  e.property = property;
  e.object = &object;
  e.hasObject = true;
  e.rotateMode = mode;
  e.goal = goal;
  e.duration = duration;
  return e;
}

Tween Tweener::ObjectTween(SceneObject& object, Property property, Vector3 goal, float duration, RotateMode mode) {
  if (object.destroyed()) return {};
  return Add(ObjectEntry(object, property, goal, duration, mode));
}

Tween Tweener::MoveTo(SceneObject& object, Vector3 position, float duration) {
  return ObjectTween(object, Property::Position, position, duration);
}

Tween Tweener::LocalMoveTo(SceneObject& object, Vector3 localPosition, float duration) {
  return ObjectTween(object, Property::LocalPosition, localPosition, duration);
}

Tween Tweener::RotateTo(SceneObject& object, Vector3 degrees, float duration, RotateMode mode) {
  return ObjectTween(object, Property::Rotation, degrees, duration, mode);
}

Tween Tweener::LocalRotateTo(SceneObject& object, Vector3 degrees, float duration, RotateMode mode) {
  return ObjectTween(object, Property::LocalRotation, degrees, duration, mode);
}

Tween Tweener::ScaleTo(SceneObject& object, Vector3 localScale, float duration) {
  return ObjectTween(object, Property::LocalScale, localScale, duration);
}

Tween Tweener::FadeTo(SceneObject& object, float alpha, float duration) {
  if (object.destroyed()) return {};
  for (const auto& c : object.components())
    if (auto* f = dynamic_cast<Fadeable*>(c.get()); f && !c->destroyed()) return FadeTo(*f, alpha, duration);
  object.world().log().Warning("'" + object.name() + "' has nothing to fade");
  return {};
}

Tween Tweener::FadeTo(Fadeable& target, float alpha, float duration) {
  // The cast crosses from Fadeable to the Component side of the same object, whose liveness the
  // entry tracks; a Fadeable that is not a Component gets an empty handle.
  auto* c = dynamic_cast<Component*>(&target);
  if (!c || c->destroyed()) return {};
  Entry e = ObjectEntry(c->object(), Property::Alpha, {alpha, 0, 0}, duration);
  e.fadeComponent = c;
  e.fadeable = &target;
  return Add(std::move(e));
}

Tween Tweener::FloatTo(SceneObject* owner, float from, float to, float duration, std::function<void(float)> setter) {
  if (owner && owner->destroyed()) return {};
  Entry e;
  e.property = Property::Float;
  e.object = owner;
  e.hasObject = owner != nullptr;
  e.from = {from, 0, 0};
  e.goal = {to, 0, 0};
  e.duration = duration;
  e.setter = std::move(setter);
  return Add(std::move(e));
}

// ---- control ----

Tweener::Entry* Tweener::Find(uint64_t id) const {
  auto it = std::lower_bound(live_.begin(), live_.end(), id, [](const Entry* e, uint64_t v) { return e->id < v; });
  return it != live_.end() && (*it)->id == id && !(*it)->dead ? *it : nullptr;
}

void Tweener::Kill(uint64_t id, bool complete) {
  // Holds off recycling: a setter or callback run by Finish may kill tweens too, and their EndWalk
  // must not clear the entry still in use here.
  ++walking_;
  if (Entry* e = Find(id)) Finish(*e, complete);
  EndWalk();
}

int Tweener::PauseAll(const SceneObject& object) {
  int n = 0;
  for (Entry* e : live_)
    if (!e->dead && e->object.get() == &object) {
      e->paused = true;
      ++n;
    }
  return n;
}

int Tweener::ResumeAll(const SceneObject& object) {
  int n = 0;
  for (Entry* e : live_)
    if (!e->dead && e->object.get() == &object && e->paused) {
      e->paused = false;
      ++n;
    }
  return n;
}

int Tweener::KillAll(const SceneObject& object, bool complete) {
  ++walking_;
  int n = 0;
  const size_t count = live_.size();  // tweens made by completion callbacks are spared
  // Walked by index because a completion callback may add a tween and make live_ reallocate.
  for (size_t i = 0; i < count; ++i) {
    Entry* e = live_[i];
    if (!e->dead && e->object.get() == &object) {
      Finish(*e, complete);
      ++n;
    }
  }
  EndWalk();
  return n;
}

void Tweener::KillAll() {
  for (Entry* e : live_) e->dead = true;
  // Inside a walk the flag makes the closing EndWalk recycle; the walk itself skips the entries
  // now dead.
  anyDead_ = true;
  if (walking_ == 0) Recycle();
}

size_t Tweener::aliveCount() const {
  return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](const Entry* e) { return !e->dead; }));
}

// ---- the frame ----

void Tweener::OnTweens(World& world) {
  const double scaled = world.time().deltaTime();
  const double real = world.time().unscaledDeltaTime();
  ++walking_;
  const size_t count = live_.size();  // tweens made during the walk start next frame
  for (size_t i = 0; i < count; ++i) {
    Entry* e = live_[i];
    if (!e->dead && !e->paused) Advance(*e, e->ignoreTimeScale ? real : scaled);
  }
  EndWalk();
}

void Tweener::OnSceneUnloaded(World&) {
  // Advance would notice a lost target too, but it is not called for paused entries, which would
  // otherwise linger.
  for (Entry* e : live_)
    if (!e->dead && TargetGone(*e)) {
      e->dead = true;
      anyDead_ = true;
    }
  if (walking_ == 0) Recycle();
}

void Tweener::EndWalk() {
  if (--walking_ == 0 && anyDead_) Recycle();
}

void Tweener::Recycle() {
  // In place and in order (std::stable_partition would allocate a buffer).
  anyDead_ = false;
  size_t kept = 0;
  for (Entry* e : live_) {
    if (!e->dead) {
      live_[kept++] = e;
      continue;
    }
    *e = Entry{};  // lets go of callbacks and references now
    free_.push_back(e);
  }
  live_.resize(kept);
}

bool Tweener::TargetGone(const Entry& e) const {
  // An ownerless FloatTo has hasObject false and so is not taken for one whose owner was
  // destroyed.
  if (e.hasObject && !e.object) return true;
  return e.property == Property::Alpha && !e.fadeComponent;
}

void Tweener::Start(Entry& e) {
  e.started = true;
  if (e.property == Property::Float) {
    e.to = e.goal;
    return;
  }
  Transform& t = e.object->transform();
  switch (e.property) {
    case Property::Position:
      e.from = t.position();
      break;
    case Property::LocalPosition:
      e.from = t.localPosition();
      break;
    case Property::Rotation:
      e.from = t.eulerAngles();
      break;
    case Property::LocalRotation:
      e.from = t.localEulerAngles();
      break;
    case Property::LocalScale:
      e.from = t.localScale();
      break;
    case Property::Alpha:
      e.from = {e.fadeable->alpha(), 0, 0};
      break;
    case Property::Float:
      break;
  }
  e.to = e.goal;
  if (e.property == Property::Rotation || e.property == Property::LocalRotation) {
    switch (e.rotateMode) {
      case RotateMode::Shortest:
        // From 350 with goal 10 this gives 370, so the interpolation crosses 360 instead of
        // running back through 180.
        e.to = e.from + Vector3{ShortestTurn(e.goal.x - e.from.x), ShortestTurn(e.goal.y - e.from.y),
                                ShortestTurn(e.goal.z - e.from.z)};
        break;
      case RotateMode::Beyond360:
        break;
      case RotateMode::Add:
        e.to = e.from + e.goal;
        break;
    }
  }
}

void Tweener::Advance(Entry& e, double dt) {
  if (TargetGone(e)) {
    e.dead = true;  // quietly: no write, no callback
    anyDead_ = true;
    return;
  }
  if (e.delay > 0) {
    // With a delay of 0.25 and a frame of 0.4, the tween starts now and plays the remaining 0.15.
    if (dt < e.delay) {
      e.delay -= static_cast<float>(dt);
      return;
    }
    dt -= e.delay;  // the rest of the frame already plays
    e.delay = 0;
  }
  if (!e.started) Start(e);
  if (e.duration <= 0) {
    if (e.loops >= 0) {
      Finish(e, true);
    } else {
      ApplyPlay(e, 0, 1);  // endless and instant: rests at the end of one play
    }
    return;
  }
  e.elapsed += dt;
  if (e.elapsed >= e.duration) {
    // Whole plays passed this frame; arithmetic rather than a loop so a stall costs nothing.
    double plays = std::min(std::floor(e.elapsed / e.duration), 1e12);
    // With a duration of 0.5 and 1.75 elapsed, plays is 3: a tween of 3 loops finishes here, an
    // endless one goes on with 0.25 into its next play. The cap of 1e12 on plays keeps the casts
    // within int64_t.
    if (e.loops >= 0 && e.playsDone + static_cast<int64_t>(plays) >= e.loops) {
      Finish(e, true);
      return;
    }
    e.playsDone += static_cast<int64_t>(plays);
    // Rounding in the subtraction could land just outside the play, so the clamp keeps progress
    // within 0 to 1.
    e.elapsed = std::clamp(e.elapsed - plays * e.duration, 0.0, static_cast<double>(e.duration));
  }
  ApplyPlay(e, e.playsDone, static_cast<float>(e.elapsed / e.duration));
}

void Tweener::ApplyPlay(Entry& e, int64_t play, float progress) {
  // Plays count from 0, so odd ones run back. A PingPong tween of 2 loops finishes on play 1,
  // where progress 1 turns into 0 and the ease is asked for the start side.
  const bool backward = e.loopType == LoopType::PingPong && play % 2 == 1;
  const float f = EaseValue(e.ease, backward ? 1 - progress : progress);
  // Every play adds the whole distance: from 0 to 10, play 2 at an eased 0.5 writes 25.
  if (e.loopType == LoopType::Incremental)
    Write(e, e.from + (e.to - e.from) * (static_cast<float>(play) + f));
  else
    Write(e, ExactLerp(e.from, e.to, f));
}

void Tweener::Write(Entry& e, Vector3 v) {
  if (e.property == Property::Float) {
    if (e.setter) e.setter(v.x);
    return;
  }
  Transform& t = e.object->transform();
  switch (e.property) {
    case Property::Position:
      t.setPosition(v);
      break;
    case Property::LocalPosition:
      t.setLocalPosition(v);
      break;
    case Property::Rotation:
      t.setEulerAngles(v);
      break;
    case Property::LocalRotation:
      t.setLocalEulerAngles(v);
      break;
    case Property::LocalScale:
      t.setLocalScale(v);
      break;
    case Property::Alpha:
      // Incremental plays go past the goal, which would take the opacity out of range.
      e.fadeable->setAlpha(std::clamp(v.x, 0.f, 1.f));
      break;
    case Property::Float:
      break;
  }
}

void Tweener::Finish(Entry& e, bool complete) {
  if (e.dead) return;
  // Set before the write and the callback: either may kill this tween again, and the dead flag
  // then stops a second completion.
  e.dead = true;
  anyDead_ = true;
  if (!complete || TargetGone(e)) return;
  if (!e.started) Start(e);
  // Three loops end on play 2; an endless tween ends at the close of the play it is in.
  ApplyPlay(e, e.loops < 0 ? e.playsDone : e.loops - 1, 1);
  // Out of the entry first: the callback may kill or create tweens, and the entry is recycled
  // once the walk ends.
  std::function<void()> callback = std::move(e.onComplete);
  // A moved-from std::function may still hold something, so it is emptied outright.
  e.onComplete = nullptr;
  if (callback) callback();
}

}  // namespace bv

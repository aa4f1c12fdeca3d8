#pragma once
// The tween system of one world: tweens of scene objects' position, rotation, scale and opacity,
// and of plain float values through a setter. The app adds it to the world; game code reaches it
// with world.Service<bv::Tweener>().
//
// Rules worth knowing:
// - Tweens advance in the tween phase of the frame, by the frame's scaled time, or its real time
//   when they ignore the time scale (SetDefaultIgnoreTimeScale sets that for tweens created later).
// - The start value is read when the tween starts to play (after its delay), so a tween started
//   from a callback picks up where the object stands then. FloatTo starts from the value given.
// - Tweens on the same property do not cancel each other: each writes every frame, in creation
//   order, so the newest wins while both run.
// - Inactive objects: tweens keep running and complete as usual; pause them explicitly
//   (PauseAll) if they should wait.
// - A destroyed object (or faded component) ends its tweens quietly: no callback, no write.
// - Tweens created during the tween phase (from a callback) start advancing in the next frame.
// - The Tweener must outlive the worlds it is added to (they call it while they shut down), or
//   be removed from them first.
// - Creating a tween allocates (its callbacks); advancing tweens allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Fadeable.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tween.h"

namespace bv {

class Component;
class SceneObject;

enum class RotateMode {
  Shortest,   // to the given angles the short way round each axis, never beyond a full turn
  Beyond360,  // to the given angles literally: from 0 to 720 spins twice
  Add,        // by the given angles from the present rotation (spins of any size)
};

class Tweener final : public WorldSystem {
 public:
  Tweener();
  ~Tweener() override;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // A destroyed object gives an empty handle and no tween.
  Tween MoveTo(SceneObject& object, Vector3 position, float duration);
  Tween LocalMoveTo(SceneObject& object, Vector3 localPosition, float duration);
  // Euler angles in degrees, world or local rotation.
  Tween RotateTo(SceneObject& object, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
  Tween LocalRotateTo(SceneObject& object, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
  Tween ScaleTo(SceneObject& object, Vector3 localScale, float duration);
  // Fades the object's first Fadeable component; an object without one is logged as a warning
  // and gives an empty handle.
  Tween FadeTo(SceneObject& object, float alpha, float duration);
  // Fades this component; it must be a Component (its liveness ends the tween).
  Tween FadeTo(Fadeable& target, float alpha, float duration);
  // Calls setter with the eased value every frame, from `from` to `to`. With an owner, the tween
  // belongs to it: it ends quietly with it and PauseAll/ResumeAll/KillAll reach it. Without an
  // owner nothing guards what the setter touches; kill it before that goes.
  Tween FloatTo(SceneObject* owner, float from, float to, float duration, std::function<void(float)> setter);

  // Over every alive tween of the object (FadeTo tweens of its components and owned FloatTo
  // tweens included); each returns how many it reached.
  int PauseAll(const SceneObject& object);
  int ResumeAll(const SceneObject& object);
  int KillAll(const SceneObject& object, bool complete = false);
  // Every tween, quietly.
  void KillAll();

  // Applies to tweens created from now on; tweens follow the time scale until this is set.
  void SetDefaultIgnoreTimeScale(bool ignore) { defaultIgnoreTimeScale_ = ignore; }
  bool defaultIgnoreTimeScale() const { return defaultIgnoreTimeScale_; }
  // Tweens alive now (paused ones and ones still in their delay included).
  size_t aliveCount() const;

  void OnTweens(World& world) override;
  void OnSceneUnloaded(World& world) override;

 private:
  friend class Tween;

  enum class Property { Position, LocalPosition, Rotation, LocalRotation, LocalScale, Alpha, Float };

  struct Entry {
    uint64_t id = 0;
    Property property = Property::Float;
    Ref<SceneObject> object;       // the target, or the owner of a FloatTo; may be empty then
    bool hasObject = false;        // an emptied object ref then means it was destroyed
    Ref<Component> fadeComponent;  // Alpha: the component behind fadeable
    Fadeable* fadeable = nullptr;
    RotateMode rotateMode = RotateMode::Shortest;
    Vector3 goal{};        // as given at creation
    Vector3 from{}, to{};  // set when the tween starts
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // into the current play
    int64_t playsDone = 0;
    int loops = 1;  // < 0 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    bool ignoreTimeScale = false;
    bool started = false;
    bool paused = false;
    bool dead = false;
    std::function<void()> onComplete;
    std::function<void(float)> setter;
  };

  // Every tween of one object's property starts here; FloatTo alone builds its own entry.
  static Entry ObjectEntry(SceneObject& object, Property property, Vector3 goal, float duration,
                           RotateMode mode = RotateMode::Shortest);
  // A destroyed object gives an empty handle and no tween.
  Tween ObjectTween(SceneObject& object, Property property, Vector3 goal, float duration,
                    RotateMode mode = RotateMode::Shortest);
  Tween Add(Entry&& entry);
  Entry* Find(uint64_t id) const;  // alive entries only
  bool TargetGone(const Entry& e) const;
  void Start(Entry& e);
  void Advance(Entry& e, double dt);
  void ApplyPlay(Entry& e, int64_t play, float progress);
  void Write(Entry& e, Vector3 value);
  // Ends the tween; with complete, writes its end value first and calls back.
  void Finish(Entry& e, bool complete);
  void Kill(uint64_t id, bool complete);
  void EndWalk();
  void Recycle();

  // Entries never move once made, so a setter or callback may create, kill or pause tweens
  // while one runs; dead entries are recycled only when no walk over live_ is in progress.
  std::vector<std::unique_ptr<Entry>> pool_;
  std::vector<Entry*> free_;
  std::vector<Entry*> live_;  // ascending ids: creation order is update order
  uint64_t nextId_ = 1;
  int walking_ = 0;
  bool anyDead_ = false;
  bool defaultIgnoreTimeScale_ = false;
};

}  // namespace bv

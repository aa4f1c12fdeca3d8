/*
 * Turns a list of animation channels into live targets below one object, then writes sampled
 * values onto them. Bind finds each channel's object or component and records a rest value; the
 * caller then fills a pose with SetRest, overwrites the entries it samples and hands it to Write.
 * Entry i of the channels, the targets and the pose is the same channel, so a pose fits only the
 * binding it was sized from. Write remembers the last sprite and turn it wrote, to skip repeated
 * work.
 */
#include "platform/anim/PoseBinding.h"

#include <bit>
#include <cstdint>

#include "platform/anim/AnimatableOpacity.h"
#include "platform/anim/AnimatableSprite.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace bv {
namespace {

const char* PropertyName(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::PositionX:
      return "position.x";
    case AnimatedProperty::PositionY:
      return "position.y";
    case AnimatedProperty::RotationZ:
      return "rotation.z";
    case AnimatedProperty::ScaleX:
      return "scale.x";
    case AnimatedProperty::ScaleY:
      return "scale.y";
    case AnimatedProperty::Sprite:
      return "sprite";
    case AnimatedProperty::Opacity:
      return "opacity";
  }
  return "?";
}

// A channel held still is not written again, as the write would change nothing. Bits, not ==,
// so that -0 still replaces 0.
bool Same(float now, float next) { return std::bit_cast<uint32_t>(now) == std::bit_cast<uint32_t>(next); }

// Takes the first match in component order and passes over destroyed ones. The component is
// returned beside the interface pointer so that the target can hold a Ref to it and test that
// before using the raw pointer.
template <typename Interface>
Component* FirstImplementing(SceneObject& o, Interface*& out) {
  for (const auto& c : o.components())
    if (auto* i = dynamic_cast<Interface*>(c.get()); i && !c->destroyed()) {
      out = i;
      return c.get();
    }
  return nullptr;
}

}  // namespace

void PoseBinding::Bind(SceneObject& root, const std::vector<AnimationChannel>& channels, std::string_view source,
                       Log& log) {
  // One target per channel, even for those skipped below, so that indices keep matching the pose.
  // A second Bind also drops the remembered sprite and turn.
  targets_.assign(channels.size(), Target{});
  for (size_t i = 0; i < channels.size(); ++i) {
    const AnimationChannel& ch = channels[i];
    Target& t = targets_[i];
    t.property = ch.property;
    SceneObject* o = root.Find(ch.path);
    auto where = [&] {
      return std::string(source) + ": '" + root.name() + (ch.path.empty() ? "" : "/" + ch.path) + "' " +
             PropertyName(ch.property);
    };
    if (!o) {
      log.Warning(where() + ": no object at that path; the curve is ignored");
      continue;
    }
    const Transform& tr = o->transform();
    switch (ch.property) {
      case AnimatedProperty::PositionX:
        t.rest = tr.localPosition().x;
        break;
      case AnimatedProperty::PositionY:
        t.rest = tr.localPosition().y;
        break;
      case AnimatedProperty::RotationZ: {
        // Euler angles read back in [0, 360); clips speak signed degrees, and a fade from rest
        // to -10 must not swing through 180.
        float z = tr.localEulerAngles().z;
        // 350 becomes -10, while exactly 180 stays 180.
        t.rest = z > 180.f ? z - 360.f : z;
        break;
      }
      case AnimatedProperty::ScaleX:
        t.rest = tr.localScale().x;
        break;
      case AnimatedProperty::ScaleY:
        t.rest = tr.localScale().y;
        break;
      case AnimatedProperty::Opacity:
        // Rest is full opacity by rule, not a value read from the component.
        t.rest = 1;
        t.component = FirstImplementing(*o, t.opacity);
        break;
      case AnimatedProperty::Sprite:
        t.component = FirstImplementing(*o, t.sprite);
        break;
    }
    if ((ch.property == AnimatedProperty::Sprite || ch.property == AnimatedProperty::Opacity) && !t.component) {
      log.Warning(where() + ": no component there takes it; the curve is ignored");
      continue;
    }
    // Set last, so a channel that failed a check above keeps a null object and Write passes over
    // it.
    t.object = o;
  }
}

// Run before sampling: an entry nobody samples afterwards then carries its rest number and a null
// sprite, which Write takes as no change.
void PoseBinding::SetRest(std::vector<PoseValue>& pose) const {
  for (size_t i = 0; i < targets_.size(); ++i) pose[i] = {targets_[i].rest, nullptr};
}

void PoseBinding::Write(const std::vector<PoseValue>& pose) {
  for (size_t i = 0; i < targets_.size(); ++i) {
    Target& t = targets_[i];
    SceneObject* o = t.object.get();
    if (!o) continue;
    const float v = pose[i].number;
    Transform& tr = o->transform();
    switch (t.property) {
      case AnimatedProperty::PositionX: {
        // Reads the whole vector afresh and replaces one part, so x and y channels on the same
        // object don't undo each other.
        Vector3 p = tr.localPosition();
        if (Same(p.x, v)) break;
        p.x = v;
        tr.setLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionY: {
        Vector3 p = tr.localPosition();
        if (Same(p.y, v)) break;
        p.y = v;
        tr.setLocalPosition(p);
        break;
      }
      case AnimatedProperty::RotationZ: {
        // Keeps the half turn about y that mirrors a figure.
        const Quaternion& now = tr.localRotation();
        // The comparison is exact, so a turn made by other code since the last write ends the hold
        // and the angles are read again. With y at 180 and z going from 10 to 20 while held, only
        // z changes in the kept angles.
        const bool held = t.wroteTurn && now.x == t.turnRotation[0] && now.y == t.turnRotation[1] &&
                          now.z == t.turnRotation[2] && now.w == t.turnRotation[3];
        if (held && v == t.turnEuler.z) break;
        if (!held) t.turnEuler = tr.localEulerAngles();
        t.turnEuler.z = v;
        const Quaternion wrote = tr.setLocalEulerAngles(t.turnEuler);
        t.wroteTurn = true;
        t.turnRotation[0] = wrote.x, t.turnRotation[1] = wrote.y, t.turnRotation[2] = wrote.z,
        t.turnRotation[3] = wrote.w;
        break;
      }
      case AnimatedProperty::ScaleX: {
        Vector3 s = tr.localScale();
        if (Same(s.x, v)) break;
        s.x = v;
        tr.setLocalScale(s);
        break;
      }
      case AnimatedProperty::ScaleY: {
        Vector3 s = tr.localScale();
        if (Same(s.y, v)) break;
        s.y = v;
        tr.setLocalScale(s);
        break;
      }
      case AnimatedProperty::Opacity:
        // The component is tested first because the opacity pointer is a raw view of that same
        // component.
        if (t.component) t.opacity->SetOpacity(v);
        break;
      case AnimatedProperty::Sprite:
        // Only on a change: a renderer may look the path up.
        if (pose[i].sprite && pose[i].sprite != t.lastSprite && t.component) {
          t.lastSprite = pose[i].sprite;
          t.sprite->SetSpriteByPath(*pose[i].sprite);
        }
        break;
    }
  }
}

}  // namespace bv

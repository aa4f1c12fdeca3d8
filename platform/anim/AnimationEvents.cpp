/*
 * Looks up a clip event's operation by name on an object's components: Send calls it, Check
 * reports the names that nothing would answer. Both skip destroyed components. Nothing is
 * remembered between them, so Send finds an operation again at every firing.
 */
#include "platform/anim/AnimationEvents.h"

#include <cstdio>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace bv {
namespace {
bool AnyHas(const SceneObject& object, std::string_view operation) {
  for (const auto& c : object.components())
    if (!c->destroyed() && c->type().FindOperation(operation)) return true;
  return false;
}
}  // namespace

int AnimationEvents::Send(SceneObject& object, std::string_view operation) {
  int called = 0;
  // By index: an operation may add components to the object.
  for (size_t i = 0; i < object.components().size(); ++i) {
    // Fetched anew on each turn, since a call may have grown the list and moved its storage.
    Component* c = object.components()[i].get();
    if (c->destroyed()) continue;
    if (const OperationInfo* op = c->type().FindOperation(operation)) {
      op->call(*c);
      ++called;
    }
  }
  return called;
}

bool AnimationEvents::Check(SceneObject& object, const AnimationClip& clip, std::string_view source, Log& log) {
  bool ok = true;
  const auto& events = clip.events();
  for (size_t i = 0; i < events.size(); ++i) {
    bool seen = false;  // one message per name
    // Events are sorted by time, so the one reported for a repeated name is its earliest.
    for (size_t j = 0; j < i; ++j) seen = seen || events[j].operation == events[i].operation;
    if (seen || AnyHas(object, events[i].operation)) continue;
    char at[32];
    std::snprintf(at, sizeof at, "%g", static_cast<double>(events[i].time));
    log.Error(std::string(source) + ": event '" + events[i].operation + "' at " + at + " s: no component on '" +
              object.name() + "' has an operation named '" + events[i].operation + "'");
    ok = false;
  }
  return ok;
}

}  // namespace bv

#pragma once
// Clip events: a clip event names a parameterless operation, and firing it calls that operation
// on every component of the animated object whose type has it (like a message; enabled or not,
// destroyed ones skipped). Binding checks the names once, as a content error in the log.
#include <string>
#include <string_view>

namespace bv {

class AnimationClip;
class Log;
class SceneObject;

class AnimationEvents {
 public:
  // Returns how many components were called.
  static int Send(SceneObject& object, std::string_view operation);
  // Logs an error for every event name of the clip that no component of the object has, naming
  // source, the event and the object. Returns false when one was missing.
  static bool Check(SceneObject& object, const AnimationClip& clip, std::string_view source, Log& log);
};

}  // namespace bv

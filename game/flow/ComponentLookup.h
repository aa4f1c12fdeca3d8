#pragma once
// Reaches collaborators whose classes live in modules this one does not include (advertising,
// outfits, motion): by their registered type name and named operations. Absent types, components
// or operations make the call a no-op, which is what a missing collaborator means in the game.
#include <string_view>

namespace bv {

class Component;
class SceneObject;
class World;

class ComponentLookup {
 public:
  ComponentLookup() = delete;

  // The first component of the named type on root or below it, inactive objects included.
  static Component* FindInTree(const SceneObject& root, std::string_view typeName);
  // The first one anywhere in the world's scenes (the persistent scene included).
  static Component* FindInWorld(const World& world, std::string_view typeName);
  // Calls operation on that component; false when there is none or it lacks the operation.
  static bool CallInTree(const SceneObject& root, std::string_view typeName, std::string_view operation);
  static bool CallInWorld(const World& world, std::string_view typeName, std::string_view operation);
};

}  // namespace bv

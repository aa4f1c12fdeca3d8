/*
 * Finds a component by its registered type name, in one object tree or across the world's roots,
 * and can call a named operation on it; an unknown name ends the search before any object is
 * visited.
 */
#include "game/flow/ComponentLookup.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace bv {

namespace {
// Depth first: the object itself, then each child's whole subtree in order, so a grandchild under
// the first child is found before the second child.
Component* Find(const SceneObject& o, const TypeInfo& type) {
  if (Component* c = o.GetComponent(type)) return c;
  for (const SceneObject* child : o.children())
    if (Component* c = Find(*child, type)) return c;
  return nullptr;
}
}  // namespace

Component* ComponentLookup::FindInTree(const SceneObject& root, std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  return type ? Find(root, *type) : nullptr;
}

Component* ComponentLookup::FindInWorld(const World& world, std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) return nullptr;
  for (const SceneObject* root : world.roots())
    if (!root->destroyed())
      if (Component* c = Find(*root, *type)) return c;
  return nullptr;
}

bool ComponentLookup::CallInTree(const SceneObject& root, std::string_view typeName, std::string_view operation) {
  Component* c = FindInTree(root, typeName);
  // The result is CallOperation's own, or false when no component was found.
  return c && c->CallOperation(operation);
}

bool ComponentLookup::CallInWorld(const World& world, std::string_view typeName, std::string_view operation) {
  Component* c = FindInWorld(world, typeName);
  return c && c->CallOperation(operation);
}

}  // namespace bv

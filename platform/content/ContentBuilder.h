#pragma once
// Builds the objects of a parsed file into a world in two phases inside one batch: first every
// object and component, then every setting (so references reach objects made later in the file),
// then the commit, where Awake and OnEnable run with all settings in place. A file with any error
// is refused whole: what was made is destroyed at once, before any Awake.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ContentBindContext.h"
#include "platform/content/ObjectTree.h"

namespace bv {

class Component;
class ContentLibrary;
class SceneObject;
class World;
struct FieldInfo;

class ContentBuilder {
 public:
  ContentBuilder(ContentLibrary& library, World& world);

  // Makes every top-level object of the tree under parent (nullptr: roots of the current scene).
  // worldPosition, when given, places the first top-level object. On failure returns false with
  // every message in error, one a line, and leaves nothing behind.
  bool Build(const ObjectTree& tree, SceneObject* parent, std::optional<Vector3> worldPosition,
             std::vector<SceneObject*>& made, std::string& error);

 private:
  using Scope = ContentBindContext::Scope;
  // Where a prefab's objects were placed from, written out only for an error: most builds have
  // none, and a level places hundreds of instances.
  struct Note {
    const Note* outer;           // the instance this one sits in, if any
    const std::string* display;  // the file placing the instance
    const std::string* place;    // the instance's place in it
  };
  struct Binding {
    Component* component;
    const FieldInfo* field;
    const nlohmann::json* value;
    const Scope* scope;
    const ObjectTree* tree;
    const std::string* place;    // the component's, in the tree
    const std::string* setting;  // the key in the tree's settings
    const Note* note;
  };

  SceneObject* Make(const ObjectTree::ObjectDesc& d, SceneObject* parent, const ObjectTree& tree, Scope& scope,
                    const Note* note);
  void Apply(const ObjectTree::ObjectDesc& d, SceneObject& o, const ObjectTree& tree, const Note* note);
  void Override(SceneObject& o, const std::vector<ObjectTree::ComponentDesc>& entries, const ObjectTree& tree,
                const Scope& scope, const Note* note);
  void Queue(Component& c, const ObjectTree::ComponentDesc& d, const ObjectTree& tree, const Scope& scope,
             const Note* note);
  void DefineLayers(const ObjectTree& tree);
  static std::string Render(const Note* note);
  void Fail(const ObjectTree& tree, const std::string& place, const std::string& message, const Note* note);

  ContentLibrary& library_;
  World& world_;
  std::deque<Scope> scopes_;  // stable addresses: bindings point into them
  std::deque<Note> notes_;    // stable addresses: bindings point into them
  std::vector<Binding> bindings_;
  std::vector<std::string> errors_;
};

}  // namespace bv

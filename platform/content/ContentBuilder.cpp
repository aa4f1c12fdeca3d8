/*
 * Turns a parsed tree into live objects inside a world batch and takes them back if anything
 * failed. Make walks the tree recursively, creating objects and components and filling the scopes,
 * while Queue records each setting as a binding; Build then reads the bindings in the order they
 * were queued. Problems from both phases gather in errors_, and a single one refuses the whole
 * tree. Bindings hold plain pointers into the tree, the scopes and the notes, so all of these must
 * stay in place until Build returns.
 */
#include "platform/content/ContentBuilder.h"

#include <exception>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/JsonInput.h"
#include "platform/core/World.h"

namespace bv {

ContentBuilder::ContentBuilder(ContentLibrary& library, World& world) : library_(library), world_(world) {}

// "instance at content/scenes/A.json: objects/Coin", then the instances around it.
std::string ContentBuilder::Render(const Note* note) {
  std::string text;
  for (; note; note = note->outer) {
    if (!text.empty()) text += ", ";
    text += "instance at " + *note->display + ": " + *note->place;
  }
  return text;
}

void ContentBuilder::Fail(const ObjectTree& tree, const std::string& place, const std::string& message,
                          const Note* note) {
  std::string line = tree.display + ": " + (place.empty() ? "" : place + ": ") + message;
  if (note) line += " (" + Render(note) + ")";
  errors_.push_back(std::move(line));
}

// Has to run before the tree's objects are made, because Apply looks their layer names up in the
// world.
void ContentBuilder::DefineLayers(const ObjectTree& tree) {
  for (const std::string& name : tree.layers)
    if (world_.layers().Define(name) < 0)
      Fail(tree, "layers", "cannot define layer '" + name + "': every layer is taken", nullptr);
}

// Writes just the fields the description has. On an instance, which is applied after its prefab
// was made, a field left out keeps the prefab's value.
void ContentBuilder::Apply(const ObjectTree::ObjectDesc& d, SceneObject& o, const ObjectTree& tree, const Note* note) {
  if (d.name) o.setName(*d.name);
  if (d.tag) o.setTag(*d.tag);
  if (d.layer) {
    int layer = world_.layers().NameToLayer(*d.layer);
    if (layer < 0)
      Fail(tree, d.place + "/layer", "unknown layer '" + *d.layer + "' (declare it in the file's \"layers\")", note);
    else
      o.setLayer(layer);
  }
  Transform& t = o.transform();
  if (d.position) t.setLocalPosition(*d.position);
  if (d.rotation) t.setLocalEulerAngles(*d.rotation);
  if (d.scale) t.setLocalScale(*d.scale);
}

void ContentBuilder::Queue(Component& c, const ObjectTree::ComponentDesc& d, const ObjectTree& tree, const Scope& scope,
                           const Note* note) {
  if (d.enabled) c.setEnabled(*d.enabled);
  // The tree outlives the build, so bindings point into it.
  for (const ObjectTree::Setting& s : d.settings)
    bindings_.push_back({&c, s.field, &s.value, &scope, &tree, &d.place, &s.name, note});
}

// Each entry goes to the object's next component of the same type, in order; the parser checked
// that there is one.
void ContentBuilder::Override(SceneObject& o, const std::vector<ObjectTree::ComponentDesc>& entries,
                              const ObjectTree& tree, const Scope& scope, const Note* note) {
  // Marks components already matched, so repeated types pair up in order: on an object with Mover,
  // Collider, Mover, two Mover entries go to indexes 0 and 2.
  std::vector<bool> used(o.components().size(), false);
  for (const auto& c : entries) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& target = *o.components()[i];
      if (used[i] || &target.type() != c.type) continue;
      used[i] = true;
      Queue(target, c, tree, scope, note);
      break;
    }
  }
}

SceneObject* ContentBuilder::Make(const ObjectTree::ObjectDesc& d, SceneObject* parent, const ObjectTree& tree,
                                  Scope& scope, const Note* note) {
  SceneObject* o = nullptr;
  if (d.prefab) {
    const ObjectTree& prefab = *d.prefab;
    DefineLayers(prefab);
    // Each instance gets a scope of its own, so two instances of one prefab can hold the same ids
    // without clashing.
    Scope& inner = scopes_.emplace_back();
    const Note& innerNote = notes_.emplace_back(Note{note, &tree.display, &d.place});
    o = Make(prefab.roots.front(), parent, prefab, inner, &innerNote);
    // Soon enough after the recursive call, since paths are resolved only once Build reads the
    // bindings.
    inner.roots.push_back(o);
    Apply(d, *o, tree, note);
    // Queued after everything the prefab queued for itself, so the instance's values win. The
    // instance's own children are not made yet: override paths name the prefab's objects only.
    Override(*o, d.components, tree, scope, note);
    for (const auto& over : d.overrides) {
      SceneObject* below = o->Find(over.path);
      // A path that leads back to the instance's root is refused too; overrides for the root
      // itself come from d.components.
      if (!below || below == o) {
        Fail(tree, over.place, "no object at '" + over.path + "' in the instance", note);
        continue;
      }
      Override(*below, over.components, tree, scope, note);
    }
  } else {
    o = world_.CreateObject(d.name.value_or("Object"), parent);
    Apply(d, *o, tree, note);
    for (const auto& c : d.components) {
      Component* made = o->AddComponent(*c.type);
      if (!made) {
        Fail(tree, c.place, "cannot create " + c.type->name, note);
        continue;
      }
      Queue(*made, c, tree, scope, note);
    }
  }
  // Children listed on an instance belong to the file placing it, so they take that file's scope
  // and note, not the prefab's.
  for (const auto& child : d.children) Make(child, o, tree, scope, note);
  // For an instance this comes after the prefab's own flag was set inside the nested Make, so the
  // instance's flag wins.
  if (d.active) o->SetActive(*d.active);
  // An instance's id is entered in the placing file's scope, while an id the prefab gives the same
  // object stays in the inner one.
  if (!d.id.empty()) scope.ids[d.id] = o;
  return o;
}

bool ContentBuilder::Build(const ObjectTree& tree, SceneObject* parent, std::optional<Vector3> worldPosition,
                           std::vector<SceneObject*>& made, std::string& error) {
  scopes_.clear();
  notes_.clear();
  bindings_.clear();
  errors_.clear();
  made.clear();

  world_.BeginBatch();
  DefineLayers(tree);
  Scope& scope = scopes_.emplace_back();
  for (const auto& d : tree.roots) {
    SceneObject* o = Make(d, parent, tree, scope, nullptr);
    made.push_back(o);
    scope.roots.push_back(o);
  }
  // Replaces the position from the file, so it must follow Make. Under an unrotated, unscaled
  // parent at x = 5, a world x of 2 becomes a local x of -3.
  if (worldPosition && !made.empty()) made.front()->transform().setPosition(*worldPosition);

  ContentBindContext context(library_, world_, errors_);
  // An error does not end the loop, so one build reports the problems of all settings together.
  for (const Binding& b : bindings_) {
    // The instance note, when there is one, is appended below to the lines this setting added.
    context.AtSetting(b.tree->display, *b.place, *b.setting, b.scope);
    // Marks where this setting's errors start: with 2 lines already there and 1 added, only index
    // 2 gets the instance note.
    const size_t before = errors_.size();
    bool ok = false;
    try {
      ok = b.field->read(*b.component, *b.value, context);
    } catch (const std::exception& e) {
      context.Error(std::string("cannot read the value: ") + e.what());
    }
    // Covers a reader that returns false without saying why; one that reported or threw already
    // has its line.
    if (!ok && errors_.size() == before) context.Error("cannot read the value " + JsonInput::Excerpt(*b.value));
    if (b.note && errors_.size() > before) {
      const std::string note = " (" + Render(b.note) + ")";
      for (size_t i = before; i < errors_.size(); ++i) errors_[i] += note;
    }
  }

  if (!errors_.empty()) {
    // Must come before CommitBatch, which would otherwise wake the objects. Clearing made keeps
    // dangling pointers from the caller, and the commit still closes the batch opened above.
    for (SceneObject* o : made) world_.DestroyImmediate(o);
    made.clear();
    world_.CommitBatch();
    error.clear();
    for (size_t i = 0; i < errors_.size(); ++i) error += (i ? "\n" : "") + errors_[i];
    return false;
  }
  world_.CommitBatch();
  return true;
}

}  // namespace bv

/*
 * Copies an object with its subtree by writing each component setting to JSON and reading it back
 * into a new component. While the settings are written, the world's objects carry unique token
 * names, so that a reference by name identifies one exact object even among namesakes. The copies
 * are created before the first value is read, which lets a reference point to any of them.
 * CloneContext then turns each token into the copy, or into the original when that lies outside
 * the subtree.
 */
#include "platform/content/ObjectCloner.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentBindContext.h"
#include "platform/core/Component.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

// Cannot occur in a name written by hand, and cheap to recognise.
constexpr std::string_view kTokenPrefix = "\x1f#";

// Gives every object of the world a token name while the original's fields are written.
class NameTokens {
 public:
  explicit NameTokens(World& world) {
    std::vector<SceneObject*> stack(world.roots().rbegin(), world.roots().rend());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Leaves out the whole subtree too, since its children are not pushed.
      if (o->destroyed()) continue;
      names_.push_back(o->name());
      // The number is the object's index in objects_, which is how ResolveObject finds it again.
      o->setName(std::string(kTokenPrefix) + std::to_string(objects_.size()));
      objects_.push_back(o);
      stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
    }
  }
  ~NameTokens() { Restore(); }
  NameTokens(const NameTokens&) = delete;
  NameTokens& operator=(const NameTokens&) = delete;

  void Restore() {
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->setName(std::move(names_[i]));
    objects_.clear();
    names_.clear();
  }
  // Returns a copy: the destructor still needs the list to give the names back.
  std::vector<SceneObject*> Take() { return objects_; }

 private:
  std::vector<SceneObject*> objects_;
  std::vector<std::string> names_;
};

class CloneContext : public ContentBindContext {
 public:
  CloneContext(ContentLibrary& library, World& world, std::vector<std::string>& errors,
               const std::vector<SceneObject*>& byToken, const std::unordered_map<SceneObject*, SceneObject*>& copies)
      : ContentBindContext(library, world, errors), byToken_(byToken), copies_(copies) {}

  SceneObject* ResolveObject(const nlohmann::json& value) override {
    if (value.is_null()) return nullptr;
    if (value.is_string()) {
      std::string_view text = value.get_ref<const std::string&>();
      if (text.substr(0, kTokenPrefix.size()) == kTokenPrefix) {
        // Token 7 stands for byToken_[7]. If that object was copied, the copy is the answer, else
        // the original, so references within the subtree stay inside the copy and outward ones are
        // shared.
        size_t index = std::stoul(std::string(text.substr(kTokenPrefix.size())));
        if (index < byToken_.size()) {
          SceneObject* original = byToken_[index];
          if (auto it = copies_.find(original); it != copies_.end()) return it->second;
          if (!original->destroyed()) return original;
        }
      }
    }
    Error("the reference " + JsonInput::Excerpt(value) + " cannot be copied");
    return nullptr;
  }

 private:
  const std::vector<SceneObject*>& byToken_;
  const std::unordered_map<SceneObject*, SceneObject*>& copies_;
};

struct FieldCopy {
  const Component* source;
  const FieldInfo* field;
  nlohmann::json value;
};

}  // namespace

SceneObject* ObjectCloner::Clone(SceneObject& original, SceneObject* parent, std::optional<Vector3> position,
                                 std::string* error) {
  World& world = original.world();
  if (original.destroyed()) {
    std::string message = "cannot copy the destroyed object '" + original.name() + "'";
    world.log().Error(message);
    if (error) *error = message;
    return nullptr;
  }

  // The subtree, parents before children.
  std::vector<SceneObject*> sources{&original};
  // An index loop, because sources grows while it is walked.
  for (size_t i = 0; i < sources.size(); ++i)
    for (SceneObject* c : sources[i]->children())
      if (!c->destroyed()) sources.push_back(c);

  std::vector<FieldCopy> values;
  std::vector<SceneObject*> byToken;
  {
    // The scope ends before the copies are made, because source->name() must give the real names
    // again by then.
    NameTokens tokens(world);
    for (SceneObject* o : sources)
      for (auto& c : o->components()) {
        if (c->destroyed()) continue;
        for (const FieldInfo& f : c->type().fields) {
          // A derived type may redefine a base setting; only the visible one is copied.
          if (c->type().FindField(f.name) != &f) continue;
          values.push_back({c.get(), &f, f.write(*c)});
        }
      }
    byToken = tokens.Take();
  }

  world.BeginBatch();
  std::unordered_map<SceneObject*, SceneObject*> copies;
  std::unordered_map<const Component*, Component*> components;
  for (SceneObject* source : sources) {
    // Parents come before children in sources, so the parent's copy is already in the map when at
    // looks for it.
    SceneObject* target = source == &original ? parent : copies.at(source->parent());
    SceneObject* copy = world.CreateObject(source->name(), target);
    copies[source] = copy;
    copy->setTag(source->tag());
    copy->setLayer(source->layer());
    copy->transform().setLocalPosition(source->transform().localPosition());
    copy->transform().setLocalRotation(source->transform().localRotation());
    copy->transform().setLocalScale(source->transform().localScale());
    for (auto& c : source->components()) {
      if (c->destroyed()) continue;
      Component* made = copy->AddComponent(c->type());
      if (!made) continue;
      made->setEnabled(c->enabled());
      components[c.get()] = made;
    }
  }
  SceneObject* root = copies.at(&original);
  if (position) root->transform().setPosition(*position);

  std::vector<std::string> errors;
  CloneContext context(library_, world, errors, byToken, copies);
  const std::string file = "copy of '" + original.name() + "'";
  for (FieldCopy& v : values) {
    auto it = components.find(v.source);
    // No copy of this component was made, so its settings have nowhere to go.
    if (it == components.end()) continue;
    context.At(file, v.source->object().name() + "/components/" + v.source->type().name + "/settings/" + v.field->name,
               nullptr);
    // Tells whether read reported its own error; the general message is added only when it failed
    // silently. An exception becomes an error of this one setting, so the remaining settings are
    // still read and the batch is committed.
    const size_t before = errors.size();
    bool ok = false;
    try {
      ok = v.field->read(*it->second, v.value, context);
    } catch (const std::exception& e) {
      context.Error(e.what());
    }
    if (!ok && errors.size() == before)
      context.Error("the value " + JsonInput::Excerpt(v.value) + " does not read back");
  }
  for (SceneObject* source : sources) copies[source]->SetActive(source->activeSelf());
  world.CommitBatch();

  // Errors in settings do not undo the copy: root is returned even then, and a caller that cares
  // has to look at error, which is empty when every setting was read.
  for (const std::string& e : errors) world.log().Error(e);
  if (error) {
    error->clear();
    for (size_t i = 0; i < errors.size(); ++i) *error += (i ? "\n" : "") + errors[i];
  }
  return root;
}

}  // namespace bv

/*
 * Resolves the object references found in a file's settings and collects the errors met while
 * reading them. At or AtSetting first selects the file, the place and the scope; ResolveObject
 * then searches that scope alone, and Error puts the selected place in front of its message.
 * Messages go to a list the caller owns and shares, so a caller can tell that a read failed by
 * seeing the list grow.
 */
#include "platform/content/ContentBindContext.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/core/SceneObject.h"

namespace bv {

ContentBindContext::ContentBindContext(ContentLibrary& library, World& world, std::vector<std::string>& errors)
    : library_(library), world_(world), errors_(errors) {}

void ContentBindContext::At(const std::string& file, std::string place, const Scope* scope) {
  file_ = &file;
  place_ = std::move(place);
  // Error prefers the setting form of the place, so without this reset it would go on naming the
  // last setting.
  settingOf_ = setting_ = nullptr;
  scope_ = scope;
}

void ContentBindContext::AtSetting(const std::string& file, const std::string& object, const std::string& setting,
                                   const Scope* scope) {
  file_ = &file;
  place_.clear();
  settingOf_ = &object;
  setting_ = &setting;
  scope_ = scope;
}

const std::string& ContentBindContext::contentRoot() const { return library_.root(); }

ContentMemo* ContentBindContext::memo() { return &library_.memo(); }

void ContentBindContext::Error(const std::string& message) {
  std::string line = (file_ ? *file_ : std::string("content")) + ": ";
  if (settingOf_)
    line += *settingOf_ + "/settings/" + *setting_ + ": ";
  else if (!place_.empty())
    line += place_ + ": ";
  line += message;
  errors_.push_back(std::move(line));
}

// Null is a valid empty reference and gives nullptr quietly; the failures report an error before
// they return nullptr.
SceneObject* ContentBindContext::ResolveObject(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  if (!scope_) {
    Error("references cannot be resolved here");
    return nullptr;
  }
  if (value.is_object()) {
    auto ref = value.find("ref");
    if (ref == value.end() || !ref->is_string() || value.size() != 1) {
      Error("a reference object is {\"ref\": \"id\"}");
      return nullptr;
    }
    const std::string& id = ref->get_ref<const std::string&>();
    auto it = scope_->ids.find(id);
    if (it == scope_->ids.end()) {
      Error("no object with id '" + id + "' in this file");
      return nullptr;
    }
    return it->second;
  }
  if (value.is_string()) {
    const std::string& path = value.get_ref<const std::string&>();
    size_t slash = path.find('/');
    // For "Root/Child/Leaf" this is "Root", and Find gets "Child/Leaf". Without a slash, npos
    // makes it the whole path.
    const std::string_view first = std::string_view(path).substr(0, slash);
    // Roots may share a name, so a root lacking the child does not end the search.
    for (SceneObject* root : scope_->roots) {
      if (root->destroyed() || root->name() != first) continue;
      SceneObject* found = slash == std::string::npos ? root : root->Find(std::string_view(path).substr(slash + 1));
      if (found) return found;
    }
    Error("no object at path '" + path + "' in this file");
    return nullptr;
  }
  Error(std::string("expected a reference ({\"ref\": \"id\"} or a path), found ") + value.type_name());
  return nullptr;
}

}  // namespace bv

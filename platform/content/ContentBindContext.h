#pragma once
// How a content file's settings reach the rest of the file while they are bound: references by
// id ({"ref": "id"}) or by path ("Root/Child") within one file scope, and errors that name the
// file and the place ("content/scenes/Arena.json: objects/Player/components/Mover/settings/speed:
// expected a number, found string"). Lives only while one file is being built.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace bv {

class ContentLibrary;

class ContentBindContext : public BindContext {
 public:
  // The objects one file can name: its ids and its top-level objects (where paths start).
  struct Scope {
    std::unordered_map<std::string, SceneObject*> ids;
    std::vector<SceneObject*> roots;
  };

  ContentBindContext(ContentLibrary& library, World& world, std::vector<std::string>& errors);

  // Where the next reads happen. file and place must outlive the reads.
  void At(const std::string& file, std::string place, const Scope* scope);
  // The same for the setting named setting of the component at place ("place/settings/setting"),
  // which is only written out when there is an error to tell: object and setting must outlive the
  // reads too.
  void AtSetting(const std::string& file, const std::string& object, const std::string& setting, const Scope* scope);

  SceneObject* ResolveObject(const nlohmann::json& value) override;
  void Error(const std::string& message) override;
  World& world() override { return world_; }
  const std::string& contentRoot() const override;
  ContentMemo* memo() override;
  ContentLibrary& library() { return library_; }

  bool failed() const { return !errors_.empty(); }

 protected:
  const Scope* scope() const { return scope_; }

 private:
  ContentLibrary& library_;
  World& world_;
  std::vector<std::string>& errors_;
  const std::string* file_ = nullptr;
  std::string place_;
  const std::string* settingOf_ = nullptr;  // when set, the place is *settingOf_/settings/*setting_
  const std::string* setting_ = nullptr;
  const Scope* scope_ = nullptr;
};

}  // namespace bv

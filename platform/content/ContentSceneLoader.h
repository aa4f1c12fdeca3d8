#pragma once
// Scenes from the content folder: scenes/NAME.json, built by ContentLibrary into the world's
// current scene. Build indices come from scenes/build.json, a list of scene names; without that
// file every scene file counts, in alphabetical order.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneLoader.h"

namespace bv {

class ContentLibrary;

class ContentSceneLoader : public SceneLoader {
 public:
  // Reads the build list at once; a malformed list or one naming a missing scene leaves error()
  // set (the app treats it as a content error) and the list empty.
  explicit ContentSceneLoader(ContentLibrary& library);

  const std::string& error() const { return error_; }
  static std::string ScenePath(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

  bool HasScene(std::string_view name) const override;
  const std::vector<std::string>& BuildScenes() const override { return buildScenes_; }
  bool Load(World& world, std::string_view name, std::string& error) override;

 private:
  void ReadBuildList();

  ContentLibrary& library_;
  std::vector<std::string> buildScenes_;
  std::string error_;
};

}  // namespace bv

#include "platform/content/ContentSceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/JsonInput.h"

namespace bv {
namespace {
bool ValidName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != ".." &&
         name != "build";
}
}  // namespace

ContentSceneLoader::ContentSceneLoader(ContentLibrary& library) : library_(library) { ReadBuildList(); }

void ContentSceneLoader::ReadBuildList() {
  const std::string listPath = "scenes/build.json";
  nlohmann::json list;
  std::string message;
  switch (JsonFile::Read(library_.FullPath(listPath), list, message)) {
    case JsonFile::Result::Missing: {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(library_.FullPath("scenes"), ec)) {
        const auto& p = entry.path();
        if (p.extension() == ".json" && ValidName(p.stem().string()) && entry.is_regular_file(ec))
          buildScenes_.push_back(p.stem().string());
      }
      std::sort(buildScenes_.begin(), buildScenes_.end());
      return;
    }
    case JsonFile::Result::Malformed:
      error_ = library_.Display(listPath) + ": " + message;
      return;
    case JsonFile::Result::Ok:
      break;
  }
  if (!list.is_array()) {
    error_ = library_.Display(listPath) + ": expected a list of scene names, found " + list.type_name();
    return;
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& n = list[i];
    std::string place = library_.Display(listPath) + ": [" + std::to_string(i) + "]: ";
    if (!n.is_string() || !ValidName(n.get_ref<const std::string&>())) {
      error_ = place + "expected a scene name, found " + JsonInput::Excerpt(n);
      return;
    }
    if (!HasScene(n.get_ref<const std::string&>())) {
      error_ = place + "no scene file " + library_.Display(ScenePath(n.get<std::string>()));
      return;
    }
    names.push_back(n.get<std::string>());
  }
  buildScenes_ = std::move(names);
}

bool ContentSceneLoader::HasScene(std::string_view name) const {
  std::error_code ec;
  return ValidName(name) && std::filesystem::is_regular_file(library_.FullPath(ScenePath(name)), ec);
}

bool ContentSceneLoader::Load(World& world, std::string_view name, std::string& error) {
  if (!HasScene(name)) {
    error = "no scene named '" + std::string(name) + "'";
    return false;
  }
  auto tree = library_.ParseScene(ScenePath(name), &error);
  if (!tree) return false;
  return library_.Build(world, *tree, nullptr, std::nullopt, nullptr, &error);
}

}  // namespace bv

/*
 * Maps scene names to files under scenes/ and keeps the list behind build indices, read once in
 * the constructor. With a build file the list is either complete or empty: the first bad entry
 * stops the reading and leaves a message in error_. Loading goes through the library in two steps,
 * parsing the file into a tree and then building that tree into the world.
 */
#include "platform/content/ContentSceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/JsonInput.h"

namespace bv {
namespace {
// A name must be a single file name, so that it cannot lead out of the scenes folder; 'build' is
// taken by the build list itself.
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
      for (const std::string& file : ContentFiles::List(library_.FullPath("scenes"))) {
        const std::filesystem::path p(file);
        if (p.extension() == ".json" && ValidName(p.stem().string())) buildScenes_.push_back(p.stem().string());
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
  // Collected aside and moved over only after the last entry has passed, so an early return leaves
  // buildScenes_ empty. A name listed twice keeps both positions.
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
  return ValidName(name) && ContentFiles::IsFile(library_.FullPath(ScenePath(name)));
}

bool ContentSceneLoader::Load(World& world, std::string_view name, std::string& error) {
  // The world asked HasScene just before: the file is looked for again only when it cannot be read.
  auto tree = ValidName(name) ? library_.ParseScene(ScenePath(name), &error) : nullptr;
  if (!tree) {
    // Replaces the message when there is no such scene; otherwise the one from ParseScene stands.
    if (!HasScene(name)) error = "no scene named '" + std::string(name) + "'";
    return false;
  }
  return library_.Build(world, *tree, nullptr, std::nullopt, nullptr, &error);
}

}  // namespace bv

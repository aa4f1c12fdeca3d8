#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/AssetHandle.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/ContentParser.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectCloner.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}
void Set(std::string* out, std::string message) {
  if (out) *out = std::move(message);
}
}  // namespace

ContentLibrary::ContentLibrary(std::string contentRoot) : root_(std::move(contentRoot)) {
  rootName_ = ContentFiles::RootName(root_);
  if (rootName_.empty() || rootName_ == "." || rootName_ == "..") rootName_ = "content";
}

std::string ContentLibrary::FullPath(std::string_view relativePath) const {
  // Through a symlink out of the folder: a path that names no file, so the load fails as missing.
  std::string full;
  if (!ContentFiles::Resolve(root_, relativePath, full)) return {};
  return full;
}

std::string ContentLibrary::Display(std::string_view relativePath) const {
  return rootName_ + "/" + std::string(relativePath);
}

bool ContentLibrary::Normalize(std::string_view path, std::string& out) { return ContentPath::Normalize(path, out); }

PrefabRef ContentLibrary::LoadPrefab(std::string_view path, std::string* error) {
  std::string rel, full;
  if (!Normalize(path, rel)) {
    Set(error, "prefab path '" + std::string(path) + "' is not inside the content folder");
    return {};
  }
  // A cached tree was read through a path found inside the folder (here, or by the asynchronous
  // loader), and files do not change during a run: a level placing a prefab a hundred times
  // resolves it once.
  if (auto it = prefabs_.find(rel); it != prefabs_.end()) return PrefabRef(rel, it->second);
  // FullPath is empty for a path that leaves the folder through a symlink.
  if ((full = FullPath(rel)).empty()) {
    Set(error, "prefab path '" + std::string(path) + "' is not inside the content folder");
    return {};
  }
  if (auto it = failed_.find(rel); it != failed_.end()) {
    Set(error, it->second);
    return {};
  }
  if (auto it = std::find(parsing_.begin(), parsing_.end(), rel); it != parsing_.end()) {
    std::string chain;
    for (; it != parsing_.end(); ++it) chain += *it + " -> ";
    Set(error, "prefab cycle: " + chain + rel);
    return {};
  }
  // Each file's nesting is bounded when it is parsed; so is the chain of prefabs inside prefabs,
  // or the recursive builders would still see a tree deep enough to overflow the stack.
  if (parsing_.size() >= kMaxPrefabNesting) {
    Set(error, "prefabs nested more than " + std::to_string(kMaxPrefabNesting) + " deep at '" + rel + "'");
    return {};
  }
  nlohmann::json document;
  std::string message;
  switch (JsonFile::Read(full, document, message)) {
    case JsonFile::Result::Missing:
      Set(error, failed_[rel] = "missing prefab file '" + rel + "'");
      return {};
    case JsonFile::Result::Malformed:
      Set(error, failed_[rel] = "prefab '" + rel + "' has errors:\n" + Display(rel) + ": " + message);
      return {};
    case JsonFile::Result::Ok:
      break;
  }
  return Parse(rel, document, error);
}

PrefabRef ContentLibrary::PrefabFromDocument(std::string_view path, const nlohmann::json& document,
                                             std::string* error) {
  std::string rel;
  if (!Normalize(path, rel)) {
    Set(error, "prefab path '" + std::string(path) + "' is not inside the content folder");
    return {};
  }
  if (auto it = prefabs_.find(rel); it != prefabs_.end()) return PrefabRef(rel, it->second);
  return Parse(rel, document, error);
}

PrefabRef ContentLibrary::PrefabFromAsset(const AssetHandle& handle, std::string* error) {
  if (!handle.path().ends_with(".tmj")) return PrefabFromDocument(handle.path(), handle.document(), error);
  // A map is read from the document it arrived as, so the same document gives the same tree (its
  // prefabs come from the cache, as for scenes). Through a loader with assetDocuments() an
  // unchanged file arrives as the very document read before, which needs no comparing.
  const std::shared_ptr<const nlohmann::json>& document = handle.sharedDocument();
  if (auto it = maps_.find(handle.path());
      it != maps_.end() && (it->second.document == document || *it->second.document == handle.document()))
    return it->second.prefab;
  TiledMap map = TiledMapReader(*this).Read(handle.path(), handle.document());
  if (!map.ok()) {
    Set(error, map.error());
    return {};
  }
  maps_[handle.path()] = {document ? document : std::make_shared<const nlohmann::json>(), map.prefab()};
  return map.prefab();
}

PrefabRef ContentLibrary::Parse(const std::string& rel, const nlohmann::json& document, std::string* error) {
  std::vector<std::string> errors;
  parsing_.push_back(rel);
  ContentParser parser(
      [this](const std::string& nested, std::string& message) { return LoadPrefab(nested, &message).tree(); }, errors);
  std::shared_ptr<ObjectTree> tree = parser.Parse(document, rel, Display(rel), true);
  parsing_.pop_back();
  if (!tree) {
    Set(error, failed_[rel] = "prefab '" + rel + "' has errors:\n" + JoinLines(errors));
    return {};
  }
  failed_.erase(rel);
  prefabs_[rel] = tree;
  return PrefabRef(rel, tree);
}

std::shared_ptr<const ObjectTree> ContentLibrary::ParseScene(std::string_view path, std::string* error) {
  std::string rel, full;
  if (!Normalize(path, rel) || (full = FullPath(rel)).empty()) {
    Set(error, "scene path '" + std::string(path) + "' is not inside the content folder");
    return nullptr;
  }
  std::string text, message;
  if (!JsonFile::ReadText(full, text, message)) {
    Set(error, Display(rel) + ": " + message);
    return nullptr;
  }
  // The same bytes parse to the same tree: its nested prefabs come from the cache, which only
  // ClearCache changes (and it forgets the scenes too).
  if (auto it = scenes_.find(rel); it != scenes_.end() && it->second.text == text) return it->second.tree;
  nlohmann::json document;
  if (!JsonFile::Parse(text, document, message)) {
    Set(error, Display(rel) + ": " + message);
    return nullptr;
  }
  std::vector<std::string> errors;
  ContentParser parser(
      [this](const std::string& nested, std::string& inner) { return LoadPrefab(nested, &inner).tree(); }, errors);
  std::shared_ptr<ObjectTree> tree = parser.Parse(document, rel, Display(rel), false);
  if (!tree) {
    Set(error, JoinLines(errors));
    return nullptr;
  }
  scenes_[rel] = {std::move(text), tree};
  return tree;
}

std::shared_ptr<const nlohmann::json> ContentLibrary::Document(const std::string& fullPath, std::string& error) {
  std::string text;
  if (!JsonFile::ReadText(fullPath, text, error)) return nullptr;
  return documents_.Parse(fullPath, std::move(text), error);
}

bool ContentLibrary::Build(World& world, const ObjectTree& tree, SceneObject* parent,
                           std::optional<Vector3> worldPosition, std::vector<SceneObject*>* made, std::string* error) {
  ContentBuilder builder(*this, world);
  std::vector<SceneObject*> roots;
  std::string message;
  bool ok = builder.Build(tree, parent, worldPosition, roots, message);
  if (made) *made = std::move(roots);
  if (!ok) Set(error, std::move(message));
  return ok;
}

SceneObject* ContentLibrary::Instantiate(World& world, const PrefabRef& prefab, SceneObject* parent,
                                         std::optional<Vector3> position, std::string* error) {
  if (!prefab) {
    std::string message = "cannot instantiate an empty prefab";
    world.log().Error(message);
    Set(error, std::move(message));
    return nullptr;
  }
  std::vector<SceneObject*> made;
  std::string message;
  if (!Build(world, *prefab.tree(), parent, position, &made, &message) || made.empty()) {
    world.log().Error(message);
    Set(error, std::move(message));
    return nullptr;
  }
  return made.front();
}

SceneObject* ContentLibrary::Instantiate(World& world, std::string_view prefabPath, SceneObject* parent,
                                         std::optional<Vector3> position, std::string* error) {
  std::string message;
  PrefabRef prefab = LoadPrefab(prefabPath, &message);
  if (!prefab) {
    world.log().Error(message);
    Set(error, std::move(message));
    return nullptr;
  }
  return Instantiate(world, prefab, parent, position, error);
}

SceneObject* ContentLibrary::Clone(SceneObject& original, SceneObject* parent, std::optional<Vector3> position,
                                   std::string* error) {
  return ObjectCloner(*this).Clone(original, parent, position, error);
}

std::shared_ptr<AssetHandle> ContentLibrary::LoadPrefabAsync(AssetLoader& loader, std::string path, PrefabCallback done,
                                                             const Component* owner) {
  return loader.Load(
      std::move(path),
      [this, done = std::move(done)](AssetHandle& handle) {
        PrefabRef prefab;
        if (handle.succeeded()) {
          std::string message;
          prefab = PrefabFromAsset(handle, &message);
          if (!prefab) handle.Fail(message);
        }
        if (done) done(handle, prefab);
      },
      owner);
}

}  // namespace bv

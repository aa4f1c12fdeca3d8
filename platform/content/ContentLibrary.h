#pragma once
// The game's way to content at run time: prefabs parsed once and cached (the parsed tree, not
// objects), instantiation of prefabs and copies of live objects, and the building of whole files
// for the scene loader. Registered with the world by the app; game code finds it with
// world.Service<bv::ContentLibrary>().
//
//   auto* content = world().Service<bv::ContentLibrary>();
//   SceneObject* coin = content->Instantiate(world(), coinPrefab, nullptr, Vector3{2, 1});
//
// Failures (bad content, a missing prefab) return nullptr, write the message to the world's log
// and leave nothing half-built.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DocumentMemo.h"
#include "platform/content/ObjectTree.h"
#include "platform/content/PrefabRef.h"
#include "platform/core/ContentMemo.h"
#include "platform/core/Vector.h"

namespace bv {

class AssetHandle;
class AssetLoader;
class Component;
class SceneObject;
class World;

class ContentLibrary {
 public:
  using PrefabCallback = std::function<void(AssetHandle& handle, const PrefabRef& prefab)>;

  explicit ContentLibrary(std::string contentRoot);

  const std::string& root() const { return root_; }
  // The file locator of a content path ("" when it leaves the folder). Looked at afresh on every
  // call: a folder on the way may have been turned into a link out of the content folder since.
  std::string FullPath(std::string_view relativePath) const;
  // How messages name a file: "content/scenes/Arena.json" (the root folder's own name first).
  std::string Display(std::string_view relativePath) const;
  // Lexically normal form of a content path; false when it is absolute or leaves the root.
  static bool Normalize(std::string_view path, std::string& out);

  // ---- parsed files ----
  // Parsed and cached on first use; later calls return the cached tree.
  PrefabRef LoadPrefab(std::string_view path, std::string* error = nullptr);
  // The same from a document read elsewhere (the asynchronous loader); cached under path.
  PrefabRef PrefabFromDocument(std::string_view path, const nlohmann::json& document, std::string* error = nullptr);
  // The placeable tree of a finished load, whichever kind of asset it is: a Tiled level map
  // (".tmj", see TiledMapReader; read again whenever its document differs from the last one read
  // under that path) or one of our JSON prefabs (as PrefabFromDocument). Empty with *error set
  // when the document is not a usable asset.
  PrefabRef PrefabFromAsset(const AssetHandle& handle, std::string* error = nullptr);
  // A scene's file is read on each load, and parsed again only when its text differs from the
  // last one parsed (a scene that failed is parsed again).
  std::shared_ptr<const ObjectTree> ParseScene(std::string_view path, std::string* error = nullptr);
  void ClearCache() {
    prefabs_.clear();
    failed_.clear();
    scenes_.clear();
    maps_.clear();
    documents_.Clear();
    memo_.Clear();
  }
  size_t cachedPrefabCount() const { return prefabs_.size(); }
  // For the asynchronous loader (AssetLoader::setMemo): the documents of the files it read, kept
  // as long as the library so that a level map read again with the same text is not parsed again
  // and is known for the same map at once.
  DocumentMemo& assetDocuments() { return documents_; }
  // What settings' readers found out about files while this library's content bound (see
  // BindContext::memo).
  ContentMemo& memo() { return memo_; }

  // The JSON of a file outside the prefabs and scenes (a catalogue that settings name), read on
  // every call and parsed again only when its text changed since the last call for that file.
  // Null with JsonFile's message when it cannot be read or parsed (nothing kept then).
  std::shared_ptr<const nlohmann::json> Document(const std::string& fullPath, std::string& error);

  // Builds every top-level object of a parsed file (see ContentBuilder). made receives the roots.
  bool Build(World& world, const ObjectTree& tree, SceneObject* parent, std::optional<Vector3> worldPosition,
             std::vector<SceneObject*>* made, std::string* error);

  // ---- instantiation ----
  // A deep copy of the prefab under parent (nullptr: a root of the current scene). position is
  // the copy's world position; without it the prefab root's own position applies, relative to
  // parent. Awake and OnEnable of the copy run before this returns.
  SceneObject* Instantiate(World& world, const PrefabRef& prefab, SceneObject* parent = nullptr,
                           std::optional<Vector3> position = std::nullopt, std::string* error = nullptr);
  SceneObject* Instantiate(World& world, std::string_view prefabPath, SceneObject* parent = nullptr,
                           std::optional<Vector3> position = std::nullopt, std::string* error = nullptr);
  // A copy of a live object and its subtree (templates placed in a scene): components made by type
  // and their settings copied; references into the subtree point to the copies, references outside
  // it stay. Only settings are copied, not run-time state. The copy keeps the original's active flag.
  SceneObject* Clone(SceneObject& original, SceneObject* parent = nullptr,
                     std::optional<Vector3> position = std::nullopt, std::string* error = nullptr);

  // ---- asynchronous prefabs ----
  // Reads and parses the file on the loader's worker, then turns it into a prefab on the main
  // thread before done runs (PrefabFromAsset: level maps too); content errors make the load fail
  // with their message.
  std::shared_ptr<AssetHandle> LoadPrefabAsync(AssetLoader& loader, std::string path, PrefabCallback done,
                                               const Component* owner = nullptr);

 private:
  PrefabRef Parse(const std::string& path, const nlohmann::json& document, std::string* error);

  std::string root_;
  std::string rootName_;
  std::map<std::string, std::shared_ptr<const ObjectTree>, std::less<>> prefabs_;
  // Prefabs that failed to read or parse, with their message: a level placing a broken prefab 36
  // times reads it once.
  std::map<std::string, std::string, std::less<>> failed_;
  // Trees of scenes and level maps that built, with what they were read from. They point into
  // prefabs_, so they go when it is cleared.
  struct ParsedScene {
    std::string text;
    std::shared_ptr<const ObjectTree> tree;
  };
  std::map<std::string, ParsedScene, std::less<>> scenes_;
  struct ReadMap {
    std::shared_ptr<const nlohmann::json> document;
    PrefabRef prefab;
  };
  std::map<std::string, ReadMap, std::less<>> maps_;
  DocumentMemo documents_;  // Document()'s and the asynchronous loader's
  ContentMemo memo_;
  static constexpr size_t kMaxPrefabNesting = 32;
  std::vector<std::string> parsing_;  // prefabs being parsed, outermost first: finds cycles
};

}  // namespace bv

#pragma once
// Turns a level map saved by Tiled (.tmj JSON) into a TiledMap: the object tree ContentLibrary
// builds (a root named after the map, one prefab instance or marker per map object) and a summary
// of every object for checks. Everything that needs no world is checked here: the map's shape,
// classes and their prefab files, component and setting names, property types and object
// references; setting values are checked when the tree is built. Never throws: problems are lines
// in TiledMap::errors naming the map file, the object and the property. Format and conventions:
// content/levels/README.md.
//
//   // in an AssetLoader completion, on the main thread:
//   bv::TiledMap map = bv::TiledMapReader(*library).Read(handle);  // fails the handle on errors
//   if (map.ok()) library->Instantiate(world, map.prefab());
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/content/TiledMap.h"

namespace bv {

class AssetHandle;
class ContentLibrary;

class TiledMapReader {
 public:
  explicit TiledMapReader(ContentLibrary& library) : library_(library) {}

  // path is relative to the content root ("levels/level01.tmj"): it names the map in messages,
  // gives the root its name and is where "file" properties are relative to.
  TiledMap Read(std::string_view path, const nlohmann::json& document);
  // Reads the file from the content folder first (on the calling thread).
  TiledMap ReadFile(std::string_view path);
  // The document of a finished asynchronous load (AssetLoader); a failed load or a map with
  // errors leaves the handle failed with every message.
  TiledMap Read(AssetHandle& handle);

 private:
  ContentLibrary& library_;
};

}  // namespace bv

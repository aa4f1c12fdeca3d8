#pragma once
// A level map read from Tiled: the object tree that builds it (placed with ContentLibrary like a
// prefab: one root named after the map, one child per map object) and, for checks that need no
// world, what each object is and where it lies. Format: content/levels/README.md.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ObjectTree.h"
#include "platform/content/PrefabRef.h"
#include "platform/core/Vector.h"

namespace bv {

class TiledMap {
 public:
  struct Object {
    int id = 0;
    std::string name;        // as written in Tiled, may be empty
    std::string className;   // empty for a plain marker point
    std::string prefabPath;  // "prefabs/Coin.json"; empty for a marker
    Vector2 position;        // where the object's root goes, in level units (y up)
    Vector2 min, max;        // extent of its geometry in level units (rotation included)
    bool active = true;
    std::string place;  // how messages name it: "object 7 'Coin1'"
  };

  std::string path;     // relative to the content root: "levels/level01.tmj"
  std::string display;  // "content/levels/level01.tmj"
  float pixelsPerUnit = 0;
  Vector2 size;                            // the map in level units; the level spans [0, size]
  std::vector<Object> objects;             // in layer order, then object order
  std::shared_ptr<const ObjectTree> tree;  // null when the map has errors
  std::vector<std::string> errors;         // one a line, each naming the file and place

  bool ok() const { return tree != nullptr && errors.empty(); }
  std::string error() const;  // every error, one a line
  PrefabRef prefab() const { return ok() ? PrefabRef(path, tree) : PrefabRef(); }
};

}  // namespace bv

#pragma once
// Copies a live object subtree. Components are made by type and their settings carried over by
// writing each field of the original and reading it into the copy, so a copy starts exactly as
// content with those values would. References are remapped: into the subtree they point to the
// copies, outside it they stay.
//
// The field codecs write a reference as the object's name, so during the write every object of
// the world wears a unique token as its name (restored right after) and the reader maps tokens
// back to objects. A setting whose value does not read back is reported and keeps its default.
#include <optional>
#include <string>

#include "platform/core/Vector.h"

namespace bv {

class ContentLibrary;
class SceneObject;

class ObjectCloner {
 public:
  explicit ObjectCloner(ContentLibrary& library) : library_(library) {}

  SceneObject* Clone(SceneObject& original, SceneObject* parent, std::optional<Vector3> position, std::string* error);

 private:
  ContentLibrary& library_;
};

}  // namespace bv

#pragma once
// Builds a scene's objects into a world. The content module provides the real one.
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class World;

class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  virtual bool HasScene(std::string_view name) const = 0;
  // Scenes by build index.
  virtual const std::vector<std::string>& BuildScenes() const = 0;
  // Creates the scene's objects; on failure returns false with a message (nothing half-built stays).
  virtual bool Load(World& world, std::string_view name, std::string& error) = 0;
};

}  // namespace bv

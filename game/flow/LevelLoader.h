#pragma once
// Chooses the level of this Game scene from the stored progress and the restart flag, loads its
// asset asynchronously, places one copy and hands the copy's LevelManager to GameManager.
//
// Levels are content paths: Tiled maps (.tmj) or our JSON prefabs. The content library turns the
// loaded document into a placeable tree, whichever it is. A level index asked for on the command
// line (LaunchOptions, a world service) wins over the stored choice.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/content/PrefabRef.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class AssetHandle;
struct LaunchOptions;

class LevelLoader : public Component {
  BV_COMPONENT(LevelLoader)

 public:
  std::vector<std::string> levels;
  Ref<SceneObject> level;
  int levelCount = 0;
  int levelNumber = 0;
  int levelToLoad = 0;

  void Awake() override;
  void Start() override;

  int GetLevelLoaded() const;

  // The choice itself, for the scene's creation; draw gives an integer in [min, maxExclusive).
  struct Choice {
    int levelToLoad = 0;
    bool storeAsCurrent = false;  // the index was drawn and becomes "CurrentLevel"
  };
  static Choice ChooseLevel(int storedLevel, int storedCurrent, int count, bool& restartFlag,
                            const std::function<int(int, int)>& draw);

 private:
  void OnLoaded(AssetHandle& handle);
  void InitialiseAnalytics();
  // Empty, or why the run cannot start where the launch options ask.
  std::string PlaceLaunchStart(const LaunchOptions& launch, SceneObject& copy, const nlohmann::json& document);
};

}  // namespace bv

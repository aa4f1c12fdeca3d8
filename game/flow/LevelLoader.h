#pragma once
// Chooses the level of this Game scene from the stored progress and the restart flag, loads its
// asset asynchronously, places one copy and hands the copy's LevelManager to GameManager.
//
// Levels are content paths. Turning a loaded document into a placeable tree goes through
// documentReader, so a map format (Tiled) can plug in; empty, the document is read as one of our
// JSON prefabs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/PrefabRef.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class AssetHandle;
class ContentLibrary;

class LevelLoader : public Component {
  BV_COMPONENT(LevelLoader)

 public:
  // Builds the level's tree from a finished load; an empty PrefabRef with error set refuses it.
  using DocumentReader = std::function<PrefabRef(ContentLibrary* content, const AssetHandle& handle, std::string& error)>;
  // Process-wide, set by the app before any Game scene loads.
  inline static DocumentReader documentReader;
  // A level index asked for from outside (the command line's --level). While set and within
  // levels it is played instead of the stored choice; the stored keys stay untouched.
  inline static std::optional<int> requestedLevel;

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
};

}  // namespace bv

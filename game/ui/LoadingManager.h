#pragma once
// The loading scene's controller. Every enabling marks outfit 0 as owned and asks for
// CloseLoading after `time` seconds; meanwhile it prepares the scene the player meets next
// (`sceneToPrepare`): it reads that scene's file and the prefabs it places, and asks the sprite and
// animation libraries for every sprite, clip and controller they name, a few files a frame, so the
// first frame of that scene decodes nothing. `progressFill` (a bar's fill, stretched by its right
// anchor) and `progressText` show the share of that work done. CloseLoading that comes before the
// preparation is done waits for it.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Text;
class UiRect;

class LoadingManager : public Component {
  BV_COMPONENT(LoadingManager)

 public:
  std::vector<Ref<SceneObject>> objectsToClose;
  std::vector<Ref<SceneObject>> objectsToActive;
  float time = 2;

  std::string sceneToPrepare = "Home";
  int filesPerFrame = 3;
  Ref<UiRect> progressFill;
  Ref<Text> progressText;

  void OnEnable() override;
  void Update() override;
  void CloseLoading();

  // Share of the known preparation done, 0..1; it never goes back when a file names more.
  float progress() const { return shown_; }
  bool prepared() const { return started_ && next_ >= queue_.size(); }
  int filesPrepared() const { return static_cast<int>(next_); }

 private:
  enum class Kind { Scene, Prefab, Sprite, Clip, Controller };
  struct Item {
    Kind kind;
    std::string path;
  };
  void Enqueue(Kind kind, const std::string& path);
  void PrepareOne(const Item& item);
  void ShowProgress();

  std::vector<Item> queue_;
  std::unordered_set<std::string> seen_;
  size_t next_ = 0;
  bool started_ = false;
  bool closeRequested_ = false;
  bool closed_ = false;
  float shown_ = 0;
  int shownPercent_ = -1;
};

}  // namespace bv

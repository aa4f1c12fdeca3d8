/*
 * Spreads the preparation of the next scene over frames and holds back the scene change until it
 * is done. OnEnable puts the scene's file in the queue; Update takes a few items per frame, and
 * reading a scene or prefab file appends what it names, so the queue grows while it is worked
 * through. Items are never removed: next_ marks how far the work has come. The change happens at
 * the later of two moments, the timer's call or the end of the queue.
 */
#include "game/ui/LoadingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/flow/Preferences.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace bv {

BV_DEFINE_COMPONENT(LoadingManager)

void LoadingManager::Describe(TypeBuilder<LoadingManager>& t) {
  t.Field("objectsToClose", &LoadingManager::objectsToClose);
  t.Field("objectsToActive", &LoadingManager::objectsToActive);
  t.Field("time", &LoadingManager::time);
  t.Field("sceneToPrepare", &LoadingManager::sceneToPrepare);
  t.Field("filesPerFrame", &LoadingManager::filesPerFrame);
  t.Field("progressFill", &LoadingManager::progressFill);
  t.Field("progressText", &LoadingManager::progressText);
  t.Operation("CloseLoading", &LoadingManager::CloseLoading);
}

namespace {
bool EndsWith(std::string_view s, std::string_view end) {
  // The size test comes first, since the subtraction would wrap around for a string shorter than
  // the ending.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
}  // namespace

void LoadingManager::OnEnable() {
  Preferences::SetCharacterUnlockStatus(world(), 0);
  // The queue is started once; enabling again only schedules another CloseLoading, which does
  // nothing after the first close.
  if (!started_) {
    started_ = true;
    // An empty name leaves the queue empty, which counts as prepared at once and shows 100%.
    if (!sceneToPrepare.empty()) Enqueue(Kind::Scene, "scenes/" + sceneToPrepare + ".json");
    ShowProgress();
  }
  Invoke("CloseLoading", time);
}

void LoadingManager::Update() {
  // Zero or a negative setting counts as one file, otherwise the queue would never end and a
  // waiting close would never come.
  const int perFrame = std::max(1, filesPerFrame);
  for (int n = 0; n < perFrame && next_ < queue_.size(); ++n) {
    // Copied out: preparing a file may append to the queue.
    const Item item = queue_[next_];
    PrepareOne(item);
    // Advances even when the file could not be read, so a broken file cannot hold up loading.
    ++next_;
  }
  ShowProgress();
  // closeRequested_ is set only when the timer fired too early. If the queue ends first, nothing
  // happens here and the timer's own call closes.
  if (prepared() && closeRequested_ && !closed_) CloseLoading();
}

void LoadingManager::CloseLoading() {
  if (closed_) return;
  if (!prepared()) {
    closeRequested_ = true;
    return;
  }
  closed_ = true;
  // Only a stored value of 1 leads straight into the game, and it is cleared to 0 first so that
  // the next start goes to Home.
  if (Preferences::FirstTimeStart(world()) != 1) {
    world().LoadScene("Home");
  } else {
    Preferences::SetFirstTimeStart(world(), 0);
    world().LoadScene("Game");
  }
}

void LoadingManager::Enqueue(Kind kind, const std::string& path) {
  // A path is queued once for the life of this component, so shared sprites are not prepared twice
  // and prefabs that place each other cannot keep the queue growing.
  if (seen_.insert(path).second) queue_.push_back({kind, path});
}

void LoadingManager::PrepareOne(const Item& item) {
  const ContentLibrary* content = world().Service<ContentLibrary>();
  // Without a content library the items still count as done, so loading finishes with nothing
  // prepared.
  if (!content) return;
  const std::string& root = content->root();
  switch (item.kind) {
    case Kind::Scene:
    case Kind::Prefab: {
      nlohmann::json file;
      std::string error;
      // A broken file is the scene's own content error, reported when it loads; here it only
      // has nothing more to prepare.
      if (JsonFile::Read(root + "/" + item.path, file, error) != JsonFile::Result::Ok) return;
      // Every string a scene or prefab file holds is looked at: sprites, clips and controllers
      // are known by their endings, placed prefabs by their key.
      auto walk = [this](auto& self, const nlohmann::json& node, std::string_view key) -> void {
        if (node.is_object()) {
          for (auto it = node.begin(); it != node.end(); ++it) self(self, it.value(), it.key());
        } else if (node.is_array()) {
          // Elements inherit the array's key, so each path in a list under "prefab" is taken as a
          // prefab.
          for (const nlohmann::json& child : node) self(self, child, key);
        } else if (node.is_string()) {
          const std::string& s = node.get_ref<const std::string&>();
          if (key == "prefab" && EndsWith(s, ".json"))
            Enqueue(Kind::Prefab, s);
          else if (EndsWith(s, ".clip.json"))
            Enqueue(Kind::Clip, s);
          else if (EndsWith(s, ".controller.json"))
            Enqueue(Kind::Controller, s);
          else if (EndsWith(s, ".svg") || EndsWith(s, ".png"))
            Enqueue(Kind::Sprite, s);
        }
      };
      walk(walk, file, "");
      return;
    }
    case Kind::Sprite:
      if (SpriteLibrary* sprites = world().Service<SpriteLibrary>()) sprites->Load(root, item.path);
      return;
    case Kind::Clip:
    case Kind::Controller:
      if (AnimationLibrary* animations = world().Service<AnimationLibrary>()) {
        std::string error;
        if (item.kind == Kind::Clip)
          animations->Clip(root, item.path, error);
        else
          animations->Controller(root, item.path, error);
      }
      return;
  }
}

void LoadingManager::ShowProgress() {
  // The share can fall as the queue grows: 3 of 10 is 0.3, and 3 of 20 after ten more files is
  // 0.15. Taking the maximum keeps the bar at 0.3 until the work passes it.
  const float share = queue_.empty() ? 1.f : static_cast<float>(next_) / static_cast<float>(queue_.size());
  shown_ = std::max(shown_, share);
  // Stretches the bar between its left anchor and the full width: with a left anchor of 0.2 and
  // half the work done, the right anchor lands at 0.6.
  if (UiRect* fill = progressFill.get()) fill->anchorMax.x = fill->anchorMin.x + (1 - fill->anchorMin.x) * shown_;
  // Rounded down, so 199 of 200 shows 99%. shownPercent_ starts at -1, which lets the first 0% be
  // written too.
  const int percent = static_cast<int>(std::floor(shown_ * 100));
  if (Text* text = progressText.get(); text && percent != shownPercent_) {
    shownPercent_ = percent;
    char buffer[8];
    const int n = std::snprintf(buffer, sizeof buffer, "%d%%", percent);
    text->text.assign(buffer, static_cast<size_t>(n));
  }
}

}  // namespace bv

/*
 * Keeps a pool of level buttons matched to the level count and refreshes it at every enabling.
 * Rebuild works in a fixed order: it drops dead references, trims the surplus, adds what is
 * missing, then rewrites number, label and face from each button's position in the list. The later
 * steps dereference entries without a check, so the dead ones have to go first.
 */
#include "game/ui/LevelSelectionPanel.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/ui/LevelSelectionButton.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bv {

BV_DEFINE_COMPONENT(LevelSelectionPanel)

void LevelSelectionPanel::Describe(TypeBuilder<LevelSelectionPanel>& t) {
  t.Field("levelBtnPrefab", &LevelSelectionPanel::levelBtnPrefab);
  t.Field("buttonHolder", &LevelSelectionPanel::buttonHolder);
  t.Field("lockedSprite", &LevelSelectionPanel::lockedSprite);
  t.Field("unlockedSprite", &LevelSelectionPanel::unlockedSprite);
  t.Operation("BackPressed", &LevelSelectionPanel::BackPressed);
  t.Operation("RightPressed", &LevelSelectionPanel::RightPressed);
  t.Operation("LeftPressed", &LevelSelectionPanel::LeftPressed);
}

void LevelSelectionPanel::OnEnable() { Rebuild(); }

void LevelSelectionPanel::BackPressed() { object().SetActive(false); }

void LevelSelectionPanel::Rebuild() {
  // Buttons whose objects went (destroyed by someone else) are dropped and made again.
  buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](const Ref<LevelSelectionButton>& b) { return !b; }),
                buttons.end());
  // A negative count becomes 0; cast directly to size_t it would turn into a huge number of
  // buttons.
  const size_t count = static_cast<size_t>(std::max(0, Static::LevelCount));
  while (buttons.size() > count) {
    // Surplus goes from the end, so the remaining buttons keep their level numbers. The object is
    // destroyed before the pop because the list entry is what leads to it.
    world().DestroyImmediate(&buttons.back()->object());
    buttons.pop_back();
  }
  ContentLibrary* content = world().Service<ContentLibrary>();
  SceneObject* holder = buttonHolder.get();
  // If the library, the holder or the prefab is missing, no copies are made, but existing buttons
  // are still refreshed below.
  while (buttons.size() < count && content && holder && levelBtnPrefab) {
    std::string error;
    SceneObject* copy = content->Instantiate(world(), levelBtnPrefab, holder, std::nullopt, &error);
    LevelSelectionButton* button = copy ? copy->GetComponent<LevelSelectionButton>() : nullptr;
    if (!button) {
      log().Error("LevelSelectionPanel: " + (copy ? levelBtnPrefab.path() + " has no LevelSelectionButton" : error));
      if (copy) world().DestroyImmediate(copy);
      // The list did not grow, so carrying on would try the same prefab again without end.
      break;
    }
    // Named by number, so a script or a test presses "LevelButton3".
    copy->setName("LevelButton" + std::to_string(buttons.size() + 1));
    buttons.emplace_back(button);
  }

  const int unlocked = Preferences::Level(world());
  for (size_t i = 0; i < buttons.size(); ++i) {
    LevelSelectionButton& b = *buttons[i];
    b.levelNumber = static_cast<int>(i);
    if (Text* label = b.text.get()) {
      char digits[12];
      const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(i + 1));
      if (label->text != std::string_view(digits, static_cast<size_t>(n)))
        label->text.assign(digits, static_cast<size_t>(n));
    }
    // The same comparison as StartLevel, so the face agrees with what a press does. With a stored
    // level of 2, the buttons labelled 1 to 3 look unlocked and 4 looks locked.
    if (Image* face = b.object().GetComponent<Image>())
      face->sprite = unlocked < b.levelNumber ? lockedSprite : unlockedSprite;
  }
}

}  // namespace bv

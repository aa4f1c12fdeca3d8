// The outfit pickups of the shipped level 2: the free one on the route dresses the character at
// once, the ad one behind the start opens the offer and stops the character, and a pickup whose
// outfit is owned, or that names no outfit, is gone before the level's first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/skins/ChangeSelectionChr.h"
#include "game/skins/PlayerSkinReward.h"
#include "game/ui/UIManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class PickupFixture : public test::RuntimeFixture {
 protected:
  // Level 2 in the Game scene; its pickups, free ones first.
  std::vector<PlayerSkinReward*> PlayLevel2() {
    // Levels are stored from zero, so 1 means level 2. Both values must be in the store before the
    // scene loads.
    Preferences::SetLevel(world(), 1);
    Preferences::SetCurrentLevel(world(), 1);
    LoadScene("Game");
    Seconds(0.5);
    player = world().FindComponent<PlayerMovement>();
    std::vector<PlayerSkinReward*> found;
    // The second argument includes inactive objects. A pickup of an owned outfit is already
    // switched off here, and the tests still count it among the two.
    for (SceneObject* root : world().roots()) root->GetComponentsInChildren<PlayerSkinReward>(found, true);
    // The tests rely on this order: with one pickup of each kind, index 0 is the free one and
    // index 1 the ad one.
    std::stable_partition(found.begin(), found.end(), [](const PlayerSkinReward* p) { return p->isFreeSkin; });
    return found;
  }
  // Needs PlayLevel2 first, which sets the player. The character is placed just above the pickup's
  // origin, and the 0.2 seconds give physics time to report the contact.
  void StepInto(const PlayerSkinReward& pickup) {
    player->transform().setPosition(pickup.transform().position() + Vector3{0, 0.05f, 0});
    Seconds(0.2);
  }
  // A missing link anywhere between player and sprite gives "", so a test fails on the comparison
  // instead of dereferencing null.
  std::string Torso() const {
    const ChangeSelectionChr* applier = player ? player->changeSelection.get() : nullptr;
    SpriteRenderer* torso = applier && !applier->playerBody.empty() ? applier->playerBody[0].get() : nullptr;
    return torso && torso->sprite ? torso->sprite->path() : "";
  }
  PlayerMovement* player = nullptr;
};

TEST_F(PickupFixture, AFreePickupDressesTheCharacterAtOnceWithoutAPanel) {
  std::vector<PlayerSkinReward*> pickups = PlayLevel2();
  ASSERT_EQ(pickups.size(), 2u);
  ASSERT_TRUE(player);
  PlayerSkinReward& free = *pickups[0];
  ASSERT_TRUE(free.isFreeSkin);
  ASSERT_TRUE(free.object().activeInHierarchy());
  EXPECT_FALSE(free.adIcon->activeSelf());
  // The expected path is built from the pickup's own index, so the test still holds when the level
  // offers another outfit.
  const std::string dressed = "sprites/character/outfit" + std::to_string(free.characterIndex) + "_torso.svg";
  EXPECT_EQ(free.changeSelection->playerBody[0]->sprite->path(), dressed) << "the mannequin wears its outfit";
  StepInto(free);
  EXPECT_EQ(Torso(), dressed);
  EXPECT_EQ(Preferences::CharacterSelected(world()), free.characterIndex);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world(), free.characterIndex), 1);
  EXPECT_FALSE(free.object().activeSelf());
  EXPECT_FALSE(UIManager::instance->getSkinPanel->activeSelf());
}

TEST_F(PickupFixture, AnAdPickupOpensTheOfferAndStopsTheCharacterUntilTheOfferIsTaken) {
  std::vector<PlayerSkinReward*> pickups = PlayLevel2();
  ASSERT_EQ(pickups.size(), 2u);
  PlayerSkinReward& offer = *pickups[1];
  ASSERT_FALSE(offer.isFreeSkin);
  EXPECT_TRUE(offer.adIcon->activeSelf());
  // The button is held down before the offer opens. Without a running character, the later checks
  // for zero steering and zero speed would pass for no reason.
  ASSERT_TRUE(runtime->ui().PressScreenButton(world(), "right_button", true));
  Frames(2);
  ASSERT_GT(player->GetPlayerInput()->horizontal, 0);
  StepInto(offer);
  EXPECT_TRUE(UIManager::instance->getSkinPanel->activeInHierarchy());
  EXPECT_EQ(player->GetPlayerInput()->horizontal, 0) << "the held button no longer steers";
  EXPECT_NEAR(player->GetComponent<Rigidbody2D>()->velocity().x, 0, 0.01f);
  EXPECT_EQ(Torso(), "sprites/character/outfit0_torso.svg") << "nothing is granted before the offer is taken";
  EXPECT_TRUE(offer.object().activeSelf());
  runtime->ui().PressScreenButton(world(), "right_button", false);

  Seconds(3);  // the rewarded video has loaded
  ASSERT_TRUE(runtime->ui().PressScreenButton(world(), "Take", true));
  runtime->ui().PressScreenButton(world(), "Take", false);
  // Two frames are far shorter than the video, so the pickup must still be there. The six seconds
  // below let the video end and its reward arrive.
  Frames(2);
  EXPECT_TRUE(offer.object().activeSelf()) << "the outfit comes with the video's reward";
  Seconds(6);
  EXPECT_EQ(Torso(), "sprites/character/outfit" + std::to_string(offer.characterIndex) + "_torso.svg");
  EXPECT_EQ(Preferences::CharacterSelected(world()), offer.characterIndex);
  EXPECT_FALSE(offer.object().activeSelf());
}

TEST_F(PickupFixture, AnOwnedOutfitOrOneOutsideTheCatalogueRemovesThePickup) {
  // Ownership is stored before the level loads, because the pickup is expected to be gone from the
  // start.
  Preferences::SetCharacterUnlockStatus(world(), 2);
  std::vector<PlayerSkinReward*> pickups = PlayLevel2();
  ASSERT_EQ(pickups.size(), 2u);
  EXPECT_EQ(pickups[0]->characterIndex, 2);
  EXPECT_FALSE(pickups[0]->object().activeSelf()) << "outfit 2 is owned already";
  // Walking over the spot of the inactive pickup must not select outfit 2, so the selection still
  // reads 0.
  StepInto(*pickups[0]);
  EXPECT_EQ(Preferences::CharacterSelected(world()), 0);

  // One index below the range, the first one past the eight outfits (0 to 7), and one far beyond.
  for (int index : {-1, 8, 1 << 30}) {
    // Placed three units to the side, so the character does not touch the pickup before it has had
    // a frame to remove itself.
    SceneObject* stray = Spawn("prefabs/PlayerSkinReward.json", player->transform().position() + Vector3{3, 0, 0});
    ASSERT_TRUE(stray);
    // Set between the spawn and the first frame, so the pickup starts with the bad index and not
    // with the prefab's own.
    stray->GetComponent<PlayerSkinReward>()->characterIndex = index;
    Frames(1);
    EXPECT_FALSE(stray->activeSelf()) << index;
    player->transform().setPosition(stray->transform().position());
    Seconds(0.1);
    EXPECT_EQ(Preferences::CharacterSelected(world()), 0) << index;
  }
}

}  // namespace
}  // namespace bv

// The shipped skin shop in the Game scene: buying with coins, the unlock reward, previews, what a
// later level's character wears, bad indices, and that only its first opening allocates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/player/PlayerMovement.h"
#include "game/skins/ChangeSelectionChr.h"
#include "game/skins/SkinShopButton.h"
#include "game/skins/SkinShopPanel.h"
#include "game/ui/Messenger.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

// Gives "" when the applier has no parts or the first has no sprite, so a comparison fails without
// a null dereference.
std::string Torso(const ChangeSelectionChr& applier) {
  SpriteRenderer* torso = applier.playerBody.empty() ? nullptr : applier.playerBody[0].get();
  return torso && torso->sprite ? torso->sprite->path() : "";
}

class ShopFixture : public test::RuntimeFixture {
 protected:
  // The Game scene (level 1) with the shop open; the player owns outfit 0, as after the loading
  // screen, and holds `coins`.
  SkinShopPanel* OpenShop(int coins) {
    // Coins and ownership go into the store before the scene loads, so the shop finds them in
    // place when it first opens.
    Preferences::SetCoins(world(), coins);
    Preferences::SetCharacterUnlockStatus(world(), 0);
    LoadScene("Game");
    Seconds(0.5);
    // Null here, or no panel found below, means the shop did not open, so callers assert the
    // result before using it.
    if (!UIManager::instance) return nullptr;
    Press("ShopButton");
    // The shop hides its figure while the outfit changes; this wait lets the figure come back
    // before a test looks at it.
    Seconds(0.3);
    return world().FindComponent<SkinShopPanel>();
  }
  // One full click, a press followed by a release, and then a frame for its effects. Just the
  // press has to find the button.
  void Press(const std::string& name) {
    EXPECT_TRUE(runtime->ui().PressScreenButton(world(), name, true)) << name;
    runtime->ui().PressScreenButton(world(), name, false);
    Frames(1);
  }
  static bool Shown(const Ref<Button>& b) { return b && b->object().activeInHierarchy(); }
  // Reads the layer's own switch and ignores its parents, so the answer holds even while the panel
  // is closed. Shown, in contrast, needs every parent active.
  static bool Locked(const SkinShopButton& b) { return b.blackLayer && b.blackLayer->object().activeSelf(); }
  // The frame is a sprite swapped onto the button, so comparing sprites tells which outfit is
  // marked. The index must lie within the button list.
  static bool Framed(const SkinShopPanel& shop, int i) {
    return shop.skinShopButtons[static_cast<size_t>(i)]->btnImage->sprite == shop.selectedSprite;
  }
};

// For a purchase that succeeds, balanceAfter is coins minus the price, as in 500 - 300 = 200.
// Otherwise it equals coins.
struct Purchase {
  int coins, outfit;
  bool bought;
  int balanceAfter;
};

class BuyingAnOutfit : public ShopFixture, public ::testing::WithParamInterface<Purchase> {};

TEST_P(BuyingAnOutfit, TakesThePriceAndSelectsItOrSaysNotEnoughCoins) {
  const Purchase c = GetParam();
  SkinShopPanel* shop = OpenShop(c.coins);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->skinShopButtons.size(), 8u) << "one button per outfit of the catalogue";
  // The buttons stand in catalogue order, so the outfit's index also finds its button.
  SkinShopButton& button = *shop->skinShopButtons[static_cast<size_t>(c.outfit)];
  EXPECT_TRUE(Locked(button));
  button.OnButtonPressed();
  Seconds(0.3);
  ASSERT_TRUE(Shown(shop->coinButton) && Shown(shop->adButton)) << "a locked outfit offers both ways";
  // The label is compared with the catalogue's price, while the cases carry fixed balances.
  // Changing the price of outfit 1 or 2 therefore means changing the cases too.
  const int price = shop->playerSkins->playerOutfits[static_cast<size_t>(c.outfit)].price;
  EXPECT_EQ(shop->coinButton->object().GetComponentInChildren<Text>()->text, std::to_string(price));
  EXPECT_TRUE(Framed(*shop, 0)) << "previewing a locked outfit leaves the frames alone";
  EXPECT_EQ(Torso(*shop->player), "sprites/character/outfit" + std::to_string(c.outfit) + "_torso.svg");

  Press("ShopBuy");
  EXPECT_EQ(Preferences::Coins(world()), c.balanceAfter);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world(), c.outfit), c.bought ? 1 : 0);
  // A refused purchase leaves the selection at 0, although the figure still previews the wanted
  // outfit.
  EXPECT_EQ(Preferences::CharacterSelected(world()), c.bought ? c.outfit : 0);
  EXPECT_EQ(Locked(button), !c.bought);
  EXPECT_EQ(Framed(*shop, c.outfit), c.bought);
  // Checked together with the line above, this shows that the frame moves: buying marks the new
  // outfit and unmarks outfit 0.
  EXPECT_EQ(Framed(*shop, 0), !c.bought);
  EXPECT_EQ(Shown(shop->coinButton), !c.bought) << "an owned outfit cannot be bought twice";
  ASSERT_TRUE(Messenger::Instance);
  SceneObject* toast = Messenger::Instance->messagePanel.get();
  EXPECT_EQ(toast->activeInHierarchy(), !c.bought);
  if (!c.bought) {
    EXPECT_EQ(Messenger::Instance->messageText->text, "Not Enough Coins");
  }
  EXPECT_EQ(shop->coinsText->text, std::to_string(c.balanceAfter));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyingAnOutfit,
                         ::testing::Values(Purchase{500, 1, true, 200},   // 300 of 500
                                           Purchase{600, 2, true, 0},     // exactly the price
                                           Purchase{500, 2, false, 500},  // 600 is more than 500
                                           Purchase{0, 1, false, 0}));

TEST_F(ShopFixture, TheUnlockRewardOwnsAndSelectsThePreviewedOutfitForNoCoins) {
  SkinShopPanel* shop = OpenShop(50);
  ASSERT_NE(shop, nullptr);
  // The parameters are static and outlive a test. Clearing them first means the value checked at
  // the end was set by this reward, and the reset there keeps it from later tests.
  Static::RewardedParams.reset();
  shop->skinShopButtons[5]->OnButtonPressed();
  Seconds(3);  // the rewarded video has loaded
  // Press runs a single frame, so the next check looks at the store when the video has barely
  // begun.
  Press("ShopWatch");
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world(), 5), 0) << "nothing before the video has played";
  Seconds(6);
  // The balance of 50 is untouched, which separates this route from buying.
  EXPECT_EQ(Preferences::Coins(world()), 50);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world(), 5), 1);
  EXPECT_EQ(Preferences::CharacterSelected(world()), 5);
  EXPECT_FALSE(Locked(*shop->skinShopButtons[5]));
  EXPECT_FALSE(Shown(shop->coinButton) || Shown(shop->adButton));
  ASSERT_TRUE(Static::RewardedParams);
  EXPECT_EQ(Static::RewardedParams->at("ShopSkin"), "ShopSkin");
  Static::RewardedParams.reset();
}

TEST_F(ShopFixture, PreviewingAnOwnedOutfitStoresNothingAndReopeningShowsTheSelection) {
  Preferences::SetCharacterUnlockStatus(world(), 3);
  SkinShopPanel* shop = OpenShop(0);
  ASSERT_NE(shop, nullptr);
  // Called directly, with no frame run afterwards, so the next line can catch the figure while it
  // is still off. Switching it on again is what makes the applier put on the new PlayerSel.
  shop->skinShopButtons[3]->OnButtonPressed();
  EXPECT_FALSE(shop->player->object().activeSelf()) << "the figure is hidden while it changes";
  Seconds(0.3);
  EXPECT_TRUE(shop->player->object().activeSelf());
  EXPECT_EQ(Torso(*shop->player), "sprites/character/outfit3_torso.svg");
  // An owned outfit takes the frame on preview, unlike a locked one, but the stored selection
  // stays 0.
  EXPECT_TRUE(Framed(*shop, 3));
  EXPECT_FALSE(Shown(shop->coinButton));
  EXPECT_EQ(Preferences::CharacterSelected(world()), 0);

  Press("ShopClose");
  EXPECT_FALSE(UIManager::instance->shopPanel->activeSelf());
  Press("ShopButton");
  Seconds(0.3);
  EXPECT_EQ(shop->skinShopButtons.size(), 8u) << "reopening makes no new buttons";
  // Reopening starts from the store and drops the preview of outfit 3.
  EXPECT_EQ(Torso(*shop->player), "sprites/character/outfit0_torso.svg");
  EXPECT_TRUE(Framed(*shop, 0));
  EXPECT_FALSE(Framed(*shop, 3));
}

TEST_F(ShopFixture, IndicesOutsideTheCatalogueNeverReachIt) {
  // Stored before the shop opens, so the opening itself has to cope with an index the eight
  // outfits do not have.
  Preferences::SetCharacterSelected(world(), 42);  // a stored value from elsewhere
  SkinShopPanel* shop = OpenShop(5000);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->selectedIndex, 0) << "a selection the catalogue lacks is never previewed";
  SkinShopButton& stray = *shop->skinShopButtons[1];
  // The valid indices are 0 to 7, so 9 names no outfit.
  stray.characterIndex = 9;
  stray.OnButtonPressed();
  EXPECT_FALSE(stray.object().activeSelf()) << "a button of a missing outfit hides itself";
  shop->selectedIndex = -3;
  // Called by hand after selectedIndex was written directly, to see both buttons hide for a
  // negative index.
  shop->UpdatePriceButtons();
  EXPECT_FALSE(Shown(shop->coinButton) || Shown(shop->adButton));
  // With 5000 coins, a lack of money cannot be what stops the purchase, so the unchanged balance
  // shows that the index did.
  shop->CoinPressed();
  shop->UnlockReward();
  Seconds(0.3);
  EXPECT_EQ(Preferences::Coins(world()), 5000);
  EXPECT_EQ(Preferences::CharacterSelected(world()), 42) << "stored values stay as they are";
  EXPECT_EQ(Torso(*shop->player), "sprites/character/outfit0_torso.svg");
}

TEST_F(ShopFixture, OnlyTheFirstOpeningAllocates) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  SkinShopPanel* shop = OpenShop(0);
  ASSERT_NE(shop, nullptr);
  // OpenShop was the first opening, with its allocations. Closing the panel and running two frames
  // lets that work settle before the counted opening.
  UIManager::instance->ShopPanelState(false);
  Frames(2);
  size_t allocations = 0;
  {
    test::AllocationCounter counter;
    UIManager::instance->ShopPanelState(true);
    // The count is copied out while the counter is alive and checked after the block, so nothing
    // the expectations allocate is included.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(shop->object().activeInHierarchy());
}

TEST_F(ShopFixture, AnOutfitBoughtInTheShopIsWornInTheNextLevel) {
  SkinShopPanel* shop = OpenShop(500);
  ASSERT_NE(shop, nullptr);
  shop->skinShopButtons[1]->OnButtonPressed();
  Frames(1);
  Press("ShopBuy");
  ASSERT_EQ(Preferences::CharacterSelected(world()), 1);

  auto backend = OffscreenBackend::Create(1280, 720);
  ASSERT_TRUE(backend);
  // Attached before the scene loads, so its frames are drawn into this backend and the pixels can
  // be read below.
  runtime->renderer().setBackend(backend.get());
  // Loading the scene again builds a new character, which has just the store to learn the purchase
  // from.
  LoadScene("Game");
  Seconds(0.5);
  PlayerMovement* player = world().FindComponent<PlayerMovement>();
  ASSERT_TRUE(player && player->changeSelection);
  EXPECT_EQ(Torso(*player->changeSelection), "sprites/character/outfit1_torso.svg");
  // On screen the chest is outfit 1's red top, not outfit 0's blue T-shirt.
  PixelBuffer pixels;
  ASSERT_TRUE(backend->ReadPixels(pixels));
  Camera* camera = Camera::main(world());
  ASSERT_NE(camera, nullptr);
  // One unit above the character's position is the chest; the camera turns that point into the
  // pixel to read.
  Vector3 at = camera->WorldToScreenPoint(player->transform().position() + Vector3{0, 1.0f, 0});
  Rgba8 px = pixels.At(static_cast<int>(at.x), static_cast<int>(at.y));
  // The channels are widened to int before the addition, so nothing wraps. With blue at 50, red
  // must be above 110, which a grey or blue chest cannot reach.
  EXPECT_GT(px.r, px.b + 60) << int(px.r) << " " << int(px.g) << " " << int(px.b);
  EXPECT_GT(px.r, px.g + 60) << int(px.r) << " " << int(px.g) << " " << int(px.b);
  // The backend is local to this test while the renderer belongs to the fixture, so it is detached
  // before it is destroyed.
  runtime->renderer().setBackend(nullptr);
}

}  // namespace
}  // namespace bv

// The shipped Game scene dresses its character from the store: the selection it owns, on the
// renderers and on screen, and an outfit won in the level at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/Preferences.h"
#include "game/player/PlayerMovement.h"
#include "game/skins/ChangeSelectionChr.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class OutfitSceneTest : public test::RuntimeFixture {
 protected:
  // The Game scene with the level in place; the character's outfit applier.
  ChangeSelectionChr* PlayGame() {
    LoadScene("Game");
    Seconds(0.5);
    player = world().FindComponent<PlayerMovement>();
    EXPECT_NE(player, nullptr);
    return player ? player->changeSelection.get() : nullptr;
  }
  static std::string Torso(const ChangeSelectionChr& applier) {
    SpriteRenderer* torso = applier.playerBody.empty() ? nullptr : applier.playerBody[0].get();
    return torso && torso->sprite ? torso->sprite->path() : "";
  }
  PlayerMovement* player = nullptr;
};

TEST_F(OutfitSceneTest, TheCharacterWearsTheOwnedStoredSelection) {
  Preferences::SetCharacterSelected(world(), 3);
  Preferences::SetCharacterUnlockStatus(world(), 3);
  auto backend = OffscreenBackend::Create(1280, 720);
  ASSERT_TRUE(backend);
  runtime->renderer().setBackend(backend.get());
  ChangeSelectionChr* applier = PlayGame();
  ASSERT_NE(applier, nullptr);
  EXPECT_TRUE(applier->isGameplay);
  EXPECT_EQ(applier->PlayerSel, 3);
  ASSERT_EQ(applier->playerBody.size(), 12u);
  for (const auto& part : applier->playerBody) {
    ASSERT_TRUE(part && part->sprite);
    EXPECT_EQ(part->sprite->path().rfind("sprites/character/outfit3_", 0), 0u) << part->sprite->path();
  }

  // On screen, the chest is the ninja's charcoal suit, not the blue T-shirt of outfit 0.
  PixelBuffer pixels;
  ASSERT_TRUE(backend->ReadPixels(pixels));
  Camera* camera = Camera::main(world());
  ASSERT_NE(camera, nullptr);
  Vector3 onScreen = camera->WorldToScreenPoint(player->transform().position() + Vector3{0, 1.0f, 0});
  Rgba8 at = pixels.At(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
  EXPECT_LT(std::max({at.r, at.g, at.b}), 0x70) << int(at.r) << " " << int(at.g) << " " << int(at.b);
  runtime->renderer().setBackend(nullptr);
  EXPECT_EQ(Preferences::CharacterSelected(world()), 3);
}

TEST_F(OutfitSceneTest, ALockedSelectionShowsOutfitZeroAndAnOutfitWonInTheLevelIsWornAtOnce) {
  Preferences::SetCharacterSelected(world(), 5);
  ChangeSelectionChr* applier = PlayGame();
  ASSERT_NE(applier, nullptr);
  EXPECT_EQ(Torso(*applier), "sprites/character/outfit0_torso.svg");
  EXPECT_EQ(Preferences::CharacterSelected(world()), 5);

  auto* ui = world().FindComponent<UIManager>(true);
  ASSERT_NE(ui, nullptr);
  ui->GetSkinPanel(false, 6, nullptr);
  ui->GetSkinReward();
  EXPECT_EQ(Torso(*applier), "sprites/character/outfit6_torso.svg");
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world(), 6), 1);
}

}  // namespace
}  // namespace bv

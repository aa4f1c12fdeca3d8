/*
 * Builds a figure whose ChangeCharacter starts with PlayerSel 1, then compares the worn sprites,
 * the collected warnings and the store with what is expected. The first test leaves the in-game
 * flag alone and sees the stored index replace the 1, while the second raises the flag during the
 * build and sees the 1 survive.
 */
#include <gtest/gtest.h>

#include "game/skins/ChangeCharacter.h"
#include "tests/game/skins/SkinsFixture.h"

namespace bv {
namespace {

using ChangeCharacterTest = test::SkinsFixture;

TEST_F(ChangeCharacterTest, WearsTheStoredSelectedSkinAndOutfitZeroWithoutOne) {
  struct Case {
    const char* what;
    int stored;  // -100: not stored
    int wears;
    int warnings;
  };
  for (const Case c : {Case{"nothing stored", -100, 0, 0}, Case{"stored 2", 2, 2, 0}, Case{"past the end", 3, 0, 1},
                       Case{"negative", -5, 0, 1}}) {
    SCOPED_TRACE(c.what);
    store = KeyValueStore::InMemory();
    world->Provide(store.get());
    warnings.clear();
    if (c.stored != -100) store->SetInt(ChangeCharacter::SelectedSkinKey, c.stored);
    auto* applier = Figure<ChangeCharacter>([](ChangeCharacter& a) { a.PlayerSel = 1; });
    EXPECT_EQ(Worn(), Outfit(c.wears));
    // PlayerSel takes the stored index unclamped: a stored 3 leaves PlayerSel at 3 while outfit 0
    // is worn.
    EXPECT_EQ(applier->PlayerSel, c.stored == -100 ? 0 : c.stored);
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    EXPECT_EQ(store->GetInt(ChangeCharacter::SelectedSkinKey, -100), c.stored);
    world->DestroyImmediate(figure);
  }
}

TEST_F(ChangeCharacterTest, InGameItKeepsItsOwnPlayerSel) {
  store->SetInt(ChangeCharacter::SelectedSkinKey, 2);
  ChangeCharacter::_isplayerIngame = true;
  auto* applier = Figure<ChangeCharacter>([](ChangeCharacter& a) { a.PlayerSel = 1; });
  // The flag is static, so it is lowered again before it can reach a later test.
  ChangeCharacter::_isplayerIngame = false;
  EXPECT_EQ(Worn(), Outfit(1));
  EXPECT_EQ(applier->PlayerSel, 1);
}

}  // namespace
}  // namespace bv

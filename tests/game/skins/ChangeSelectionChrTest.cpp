#include <gtest/gtest.h>

#include "game/flow/Preferences.h"
#include "game/skins/ChangeSelectionChr.h"
#include "tests/game/skins/SkinsFixture.h"

namespace bv {
namespace {

using ChangeSelectionChrTest = test::SkinsFixture;

// The playable figure wears the stored selection while that outfit is owned, else outfit 0; an
// index outside the catalogue of three is outfit 0 with one warning. The store is never written.
TEST_F(ChangeSelectionChrTest, GameplayFigureWearsTheOwnedStoredSelectionOrOutfitZero) {
  struct Case {
    const char* what;
    int selected;  // -100: not stored
    bool owned;
    int wears;
    int warnings;
  };
  for (const Case c : {Case{"nothing stored", -100, false, 0, 0}, Case{"owned", 2, true, 2, 0},
                       Case{"locked", 2, false, 0, 0}, Case{"past the end, flagged owned", 3, true, 0, 1},
                       Case{"past the end, not owned", 40, false, 0, 1}, Case{"negative", -1, true, 0, 1}}) {
    SCOPED_TRACE(c.what);
    store = KeyValueStore::InMemory();
    world->Provide(store.get());
    warnings.clear();
    if (c.selected != -100) Preferences::SetCharacterSelected(*world, c.selected);
    if (c.owned) Preferences::SetCharacterUnlockStatus(*world, c.selected);
    const auto before = store->All();

    auto* applier = Figure<ChangeSelectionChr>([](ChangeSelectionChr& a) {
      a.isGameplay = true;
      a.PlayerSel = 1;  // replaced by what the store says
    });
    EXPECT_EQ(Worn(), Outfit(c.wears));
    EXPECT_EQ(applier->PlayerSel, c.wears);
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    EXPECT_EQ(store->All(), before);
    world->DestroyImmediate(figure);
  }
}

TEST_F(ChangeSelectionChrTest, OtherFiguresShowANewPlayerSelOnlyWhenEnabledAgain) {
  Preferences::SetCharacterSelected(*world, 2);
  Preferences::SetCharacterUnlockStatus(*world, 2);
  auto* applier = Figure<ChangeSelectionChr>([](ChangeSelectionChr& a) { a.PlayerSel = 1; });
  EXPECT_EQ(Worn(), Outfit(1));  // its own value, not the stored selection

  applier->PlayerSel = 0;
  world->Frame(1.0 / 60);
  EXPECT_EQ(Worn(), Outfit(1));
  applier->setEnabled(false);
  applier->setEnabled(true);
  EXPECT_EQ(Worn(), Outfit(0));

  // The shop's way: the figure is switched off and on.
  applier->PlayerSel = 2;
  figure->SetActive(false);
  EXPECT_EQ(Worn(), Outfit(0));
  figure->SetActive(true);
  EXPECT_EQ(Worn(), Outfit(2));

  applier->PlayerSel = 7;
  figure->SetActive(false);
  figure->SetActive(true);
  EXPECT_EQ(Worn(), Outfit(0));
  EXPECT_EQ(applier->PlayerSel, 7);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("PlayerSel 7"), std::string::npos) << warnings[0];
}

TEST_F(ChangeSelectionChrTest, ChangeCharacterToSelectedPutsOnTheStoredSelectionOwnedOrNot) {
  auto* applier = Figure<ChangeSelectionChr>([](ChangeSelectionChr& a) { a.isGameplay = true; });
  Preferences::SetCharacterSelected(*world, 2);  // never unlocked
  applier->ChangeCharacterToSelected();
  EXPECT_EQ(Worn(), Outfit(2));
  EXPECT_EQ(applier->PlayerSel, 0);

  Preferences::SetCharacterSelected(*world, 5);
  applier->ChangeCharacterToSelected();
  EXPECT_EQ(Worn(), Outfit(0));
  EXPECT_EQ(Preferences::CharacterSelected(*world), 5);
  EXPECT_EQ(warnings.size(), 1u);

  // Reached by name, as the in-level reward reaches it.
  Preferences::SetCharacterSelected(*world, 1);
  EXPECT_TRUE(applier->CallOperation("ChangeCharacterToSelected"));
  EXPECT_EQ(Worn(), Outfit(1));
}

// Outfit 1 has one sprite fewer than the figure has renderers: the last renderer keeps what it
// showed. Without a catalogue nothing changes at all.
TEST_F(ChangeSelectionChrTest, ShortOutfitsAndAMissingCatalogueLeaveRenderersAsTheyAre) {
  Figure<ChangeSelectionChr>([](ChangeSelectionChr& a) { a.PlayerSel = 1; }, Catalogue(2, {3, 2}));
  EXPECT_EQ(Worn(), (std::vector<std::string>{"o1p0", "o1p1", "start2"}));
  world->DestroyImmediate(figure);

  Figure<ChangeSelectionChr>([](ChangeSelectionChr& a) { a.isGameplay = true; }, nullptr);
  EXPECT_EQ(Worn(), (std::vector<std::string>{"start0", "start1", "start2"}));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace bv

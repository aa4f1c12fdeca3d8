// The Game scene played headless through the executable: the first level from its start portal
// to its exit, the revive offer running out, and a level file that cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameRun.h"

namespace {
namespace fs = std::filesystem;

using bv::test::GameRun;

fs::path TempDir(const std::string& name) { return bv::test::FreshTempDir("game-" + name); }

GameRun Play(const fs::path& dir, const std::string& extra) {
  return bv::test::RunGame(dir, "--headless --scene Game --level 0 " + extra);
}

TEST(GameSceneTest, TheLevel01InputFileCompletesTheLevelAndBanksTheRunsCoins) {
  fs::path dir = TempDir("level01");
  GameRun run = Play(dir, "--input " + std::string(BRENVOLT_SOURCE_TESTS) + "/replays/level01.json --seconds 40");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("async operation handle status succeeded"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Level Complete"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Failed To Load"), std::string::npos);
  ASSERT_TRUE(run.report.is_object());
  // The route picks up 27 of the 36 coins (several pulled in by the magnet); a broken pickup or a bank that misses the
  // run shows here.
  EXPECT_EQ(run.report["store"].value("Coins", 0), 270) << run.report["store"].dump();
  EXPECT_FALSE(run.report["player"]["isDead"].get<bool>());
  fs::remove_all(dir);
}

fs::path CopyContent(const fs::path& dir) {
  fs::path content = dir / "content";
  fs::copy(fs::path(BRENVOLT_SOURCE_TESTS) / ".." / "content", content, fs::copy_options::recursive);
  return content;
}

// Opens the revive offer from the first frame (with its backdrop), as a death would.
void ShowReviveOfferAtStart(const fs::path& content) {
  fs::path scene = content / "scenes" / "Game.json";
  std::ifstream in(scene);
  nlohmann::json game = nlohmann::json::parse(in, nullptr, true, true);
  in.close();
  std::function<void(nlohmann::json&)> show = [&](nlohmann::json& o) {
    if (o.value("id", "") == "revive" || o.value("id", "") == "backdrop") o["active"] = true;
    if (o.contains("children"))
      for (nlohmann::json& c : o["children"]) show(c);
  };
  for (nlohmann::json& o : game["objects"]) show(o);
  std::ofstream(scene) << game.dump();
}

TEST(GameSceneTest, TheReviveOfferLapsesAfterFiveSecondsAndFailsTheLevel) {
  fs::path dir = TempDir("revive");
  ShowReviveOfferAtStart(CopyContent(dir));
  const std::string content = "--content " + (dir / "content").string();
  EXPECT_EQ(Play(dir, content + " --seconds 4.5").log.find("FailedEvent:"), std::string::npos);
  // A first launch again: a later one shows the app-open ad after 3.5 s, which pauses the dial.
  fs::remove_all(dir / "save");
  GameRun run = Play(dir, content + " --seconds 6");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("FailedEvent:Brenvolt:Level 1"), std::string::npos) << run.log;
  fs::remove_all(dir);
}

TEST(GameSceneTest, AMissingLevelFileFailsTheLoadAndTheRunStillEndsNormally) {
  fs::path dir = TempDir("missing");
  fs::path content = CopyContent(dir);
  ASSERT_TRUE(fs::remove(content / "levels" / "level01.tmj"));
  GameRun run = Play(dir, "--content " + content.string() + " --seconds 2");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("async operation handle status failed"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Failed To Load"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Level Complete"), std::string::npos);
  // With --strict the same run ends at once, with the status of a content error.
  GameRun strict = Play(dir, "--content " + content.string() + " --seconds 2 --strict");
  EXPECT_EQ(strict.status, 3);
  EXPECT_NE(strict.log.find("Failed To Load"), std::string::npos) << strict.log;
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(GameSceneTest, TheHomeStartButtonStartsTheGame) {
  fs::path dir = TempDir("home");
  {
    std::ofstream input(dir / "press.json");
    input << R"({"events":[{"t":0.5,"press":"start_button"},{"t":0.6,"release":"start_button"}]})";
  }
  // --scene comes last and wins over the Game scene the helper starts in.
  GameRun run = Play(dir, "--input " + (dir / "press.json").string() + " --seconds 1.5 --scene Home");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report["scene"], "Game");
  EXPECT_NE(run.log.find("StartEvent:Brenvolt:Level 1"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace

// The interface of the real Game scene, in process: the revive dial, the run's coin counter and
// the outfit offer's way out.
#include "app/GameRuntime.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/level/Coin.h"
#include "game/level/MessageTrigger.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/Messenger.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/PanelScaleIn.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bv {
namespace {

struct LiveGameScene {
  LiveGameScene() {
    save = TempDir("live");
    store = KeyValueStore::Open(save.string(), log);
    app::RuntimeOptions options;
    options.contentRoot = std::string(BRENVOLT_SOURCE_TESTS) + "/../content";
    options.store = store.get();
    options.launch.requestedLevel = 0;
    std::string error;
    runtime = app::GameRuntime::Create(std::move(options), log, error);
    EXPECT_TRUE(runtime) << error;
    EXPECT_TRUE(runtime->LoadFirstScene("Game", error)) << error;
    runtime->Run(0.5);
  }
  ~LiveGameScene() {
    runtime.reset();
    fs::remove_all(save);
  }
  SceneObject* Find(std::string_view name) { return runtime->ui().FindElement(runtime->world(), name); }
  // The countdown's digit that can be seen, 0 when none or more than one can.
  int VisibleSecond() {
    int seen = 0;
    for (int n = 1; n <= 5; ++n)
      if (SceneObject* o = Find("Seconds" + std::to_string(n)); o && o->GetComponent<Text>()->color.a > 0.5f)
        seen = seen ? -1 : n;
    return seen < 0 ? 0 : seen;
  }
  int LitSegments() {
    int lit = 0;
    for (int k = 0; k < 12; ++k)
      if (SceneObject* o = Find("Segment" + std::to_string(k)); o && o->GetComponent<Graphic>()->color.a > 0.5f) ++lit;
    return lit;
  }

  fs::path save;
  Log log;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<app::GameRuntime> runtime;
};

TEST(GameSceneInterface, TheReviveDialCountsDownTheSecondsAndDrainsItsRing) {
  LiveGameScene scene;
  ASSERT_TRUE(UIManager::instance);
  UIManager::instance->RevivePanelState(true);
  struct Step {
    double at;  // seconds since the panel opened
    int second, segments;
  };
  double clock = 0;
  for (const Step s : {Step{0.05, 5, 12}, Step{1.3, 4, 9}, Step{2.6, 3, 6}, Step{3.5, 2, 4}, Step{4.7, 1, 1}}) {
    scene.runtime->Run(s.at - clock);
    clock = s.at;
    EXPECT_EQ(scene.VisibleSecond(), s.second) << "at " << s.at;
    EXPECT_EQ(scene.LitSegments(), s.segments) << "at " << s.at;
  }
  // Taking the revive freezes the dial; the next showing starts again from a full ring and 5.
  UIManager::instance->RevivePressed();
  scene.runtime->Run(0.5);
  UIManager::instance->RevivePanelState(true);
  scene.runtime->Run(0.05);
  EXPECT_EQ(scene.VisibleSecond(), 5);
  EXPECT_EQ(scene.LitSegments(), 12);
}

TEST(GameSceneInterface, TheCoinCounterShowsTheRunsCoinsAsTheyComeIn) {
  LiveGameScene scene;
  SceneObject* count = scene.Find("Count");
  SceneObject* icon = scene.Find("CoinIcon");
  ASSERT_TRUE(count && icon);
  EXPECT_EQ(count->GetComponent<Text>()->text, "0");
  Static::CurrentCoins = 30;
  scene.runtime->Run(1.0 / 60);
  EXPECT_EQ(count->GetComponent<Text>()->text, "30");
  EXPECT_GT(icon->transform().localScale().x, 1.1f) << "a pickup pops the icon";
  scene.runtime->Run(0.5);
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1);
  // Top right, clear of the pause button and the level badge.
  ScreenRect r = scene.Find("CoinCounter")->GetComponent<UiRect>()->screenRect();
  EXPECT_GT(r.x, 900);
  EXPECT_LT(r.y, 60);
  Static::CurrentCoins = 0;
}

TEST(GameSceneInterface, ThePauseButtonIsAtLeastAThumbWideAtTheReferenceSize) {
  LiveGameScene scene;  // 1280x720
  for (const char* name : {"PauseButton", "ShopButton"}) {
    SceneObject* button = scene.Find(name);
    ASSERT_TRUE(button) << name;
    ScreenRect r = button->GetComponent<UiRect>()->screenRect();
    EXPECT_GE(r.width, 96) << name;
    EXPECT_GE(r.height, 96) << name;
  }
}

TEST(GameSceneInterface, ThePausePanelGrowsInThoughTheGameIsStopped) {
  LiveGameScene scene;
  ASSERT_TRUE(UIManager::instance);
  UIManager::instance->PausePressed();
  scene.runtime->Run(1.0 / 60);
  auto* grow = UIManager::instance->pausePanel->GetComponent<PanelScaleIn>();
  ASSERT_TRUE(grow);
  EXPECT_LT(grow->drawScale(), 0.95f);
  EXPECT_GE(grow->drawScale(), grow->from);
  const ScreenRect laid = UIManager::instance->pausePanel->GetComponent<UiRect>()->screenRect();
  scene.runtime->Run(0.4);
  EXPECT_FLOAT_EQ(grow->drawScale(), 1);
  const ScreenRect after = UIManager::instance->pausePanel->GetComponent<UiRect>()->screenRect();
  EXPECT_EQ(laid.width, after.width) << "only the drawing grows; the layout stays";
  UIManager::instance->ResumePressed();
}

TEST(GameSceneInterface, TheCompletePanelShowsTheRunsCoinsOutOfTheLevels) {
  LiveGameScene scene;
  ASSERT_TRUE(UIManager::instance && GameManager::instance);
  std::vector<Coin*> coins;
  GameManager::instance->levelLoader->level->GetComponentsInChildren<Coin>(coins, true);
  ASSERT_FALSE(coins.empty());
  coins.front()->object().SetActive(false);  // picked up: still counted in the level's total
  Static::CurrentCoins = 30;
  UIManager::instance->LevelCompletePanelState(true);
  scene.runtime->Run(1.0 / 60);
  SceneObject* count = scene.Find("RunCoins");
  ASSERT_TRUE(count);
  ASSERT_TRUE(count->Find("Count"));
  EXPECT_EQ(count->Find("Count")->GetComponent<Text>()->text, "30 / " + std::to_string(coins.size() * Coin::kValue));
  Static::CurrentCoins = 0;
}

TEST(GameSceneInterface, TheOutfitOfferCanBeDeclinedWithoutTheOutfit) {
  LiveGameScene scene;
  ASSERT_TRUE(UIManager::instance);
  const int selected = Preferences::CharacterSelected(scene.runtime->world());
  for (const char* way : {"NoThanks", "Close"}) {
    UIManager::instance->GetSkinPanel(true, 2, nullptr);
    scene.runtime->Run(1.0 / 60);
    ASSERT_TRUE(UIManager::instance->getSkinPanel->activeInHierarchy()) << way;
    ASSERT_TRUE(scene.runtime->ui().PressScreenButton(scene.runtime->world(), way, true)) << way;
    scene.runtime->ui().PressScreenButton(scene.runtime->world(), way, false);
    scene.runtime->Run(1.0 / 60);
    EXPECT_FALSE(UIManager::instance->getSkinPanel->activeInHierarchy()) << way;
    EXPECT_EQ(Preferences::CharacterSelected(scene.runtime->world()), selected) << way;
    EXPECT_TRUE(scene.Find("InLevelPanel")) << way << ": the level goes on";
  }
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

// Every hint of a level shows, not only the first: the toast slides back and switches itself off
// when its area is left, so entering the next area slides it in again with the new text.
TEST(GameSceneInterface, EachMessageAreaEnteredInTurnShowsItsText) {
  LiveGameScene scene;
  World& world = scene.runtime->world();
  std::vector<MessageTrigger*> areas;
  for (SceneObject* root : world.roots()) root->GetComponentsInChildren<MessageTrigger>(areas);
  ASSERT_GE(areas.size(), 2u) << "level 1 carries several hints";
  ASSERT_TRUE(GameManager::instance && GameManager::instance->playerMovement);
  SceneObject& player = GameManager::instance->playerMovement->object();
  ASSERT_TRUE(Messenger::Instance && Messenger::Instance->messagePanel);
  SceneObject* toast = Messenger::Instance->messagePanel.get();
  const float hiddenY = toast->transform().localPosition().y;
  for (size_t i = 0; i < 2; ++i) {
    player.transform().setPosition(areas[i]->transform().position() + Vector3{0, 0.5f, 0});
    scene.runtime->Run(0.6);
    ASSERT_TRUE(toast->activeInHierarchy()) << "area " << i;
    EXPECT_EQ(Messenger::Instance->messageText->text, areas[i]->messageText) << "area " << i;
    EXPECT_LT(toast->transform().localPosition().y, hiddenY - 100) << "area " << i << ": slid into view";
    // Well clear of every area: the toast slides home and goes.
    player.transform().setPosition(areas[i]->transform().position() + Vector3{0, 40, 0});
    scene.runtime->Run(0.6);
    EXPECT_FALSE(toast->activeInHierarchy()) << "area " << i;
    EXPECT_FLOAT_EQ(toast->transform().localPosition().y, hiddenY) << "area " << i;
  }
}

}  // namespace
}  // namespace bv

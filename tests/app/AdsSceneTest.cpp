// The ads and analytics in the real Game scene, played headless through the executable with the
// ad simulation at full fill: the interstitial of a failed level and the rewarded double coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/sdk/SimulatedSdks.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/GameRun.h"

namespace {
namespace fs = std::filesystem;

using bv::test::GameRun;

// A copy of the content with every ad placement filling; edit(ads.json) may change more.
fs::path FullFillContent(const fs::path& dir, const std::function<void(nlohmann::json&)>& edit = {}) {
  // The shipped content stays untouched: edits go to a copy under the test's own folder, which the
  // run is then pointed at with --content.
  fs::path content = dir / "content";
  fs::copy(fs::path(BRENVOLT_SOURCE_TESTS) / ".." / "content", content, fs::copy_options::recursive);
  fs::path adsFile = content / "config" / "ads.json";
  // The last two arguments make a syntax error throw and let the file hold comments. The comments
  // are lost when the copy is written back.
  nlohmann::json ads = nlohmann::json::parse(std::ifstream(adsFile), nullptr, true, true);
  // Only entries that already have a fillRate are changed; plain values and objects without one
  // keep what was shipped.
  for (const char* sdk : {"mediation", "network"})
    for (auto& [key, value] : ads[sdk].items())
      if (value.is_object() && value.contains("fillRate")) value["fillRate"] = 1.0;
  // Runs after the fill rates are set, so an edit can override them as well as add to them. The
  // default argument is an empty function, which must not be called.
  if (edit) edit(ads);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the path is handed to a run.
  std::ofstream(adsFile) << ads.dump(2);
  return content;
}

// Opens the revive offer from the first frame, as a death would; it lapses after five seconds.
void ShowReviveOfferAtStart(const fs::path& content) {
  fs::path scene = content / "scenes" / "Game.json";
  nlohmann::json game = nlohmann::json::parse(std::ifstream(scene), nullptr, true, true);
  // A std::function rather than auto, because the lambda calls itself by name to reach children at
  // any depth.
  std::function<void(nlohmann::json&)> show = [&](nlohmann::json& o) {
    if (o.value("id", "") == "revive" || o.value("id", "") == "backdrop") o["active"] = true;
    if (o.contains("children"))
      for (nlohmann::json& c : o["children"]) show(c);
  };
  for (nlohmann::json& o : game["objects"]) show(o);
  std::ofstream(scene) << game.dump();
}

// Where each line first appears in the log, in the order given; npos for a missing one.
std::vector<size_t> Positions(const std::string& log, const std::vector<std::string>& lines) {
  std::vector<size_t> at;
  // Each search starts at the previous match, so a line that occurs only before its predecessor
  // counts as missing. With "b a" in the log and {"a", "b"} asked for, "a" is found at 2 and "b"
  // gives npos. A missing line leaves the start where it was, so later ones are still looked for.
  size_t from = 0;
  for (const std::string& line : lines) {
    const size_t found = log.find(line, from);
    at.push_back(found);
    if (found != std::string::npos) from = found;
  }
  return at;
}

TEST(AdsSceneTest, AFailedLevelShowsAnInterstitialCardAndTheEventsArriveInOrder) {
  fs::path dir = bv::test::FreshTempDir("ads-fail");
  fs::path content = FullFillContent(dir);
  ShowReviveOfferAtStart(content);
  // Eleven seconds cover the five the revive offer takes to lapse, then the failure and the ad
  // card opening and closing.
  GameRun run =
      bv::test::RunGame(dir, "--headless --scene Game --level 0 --content " + content.string() + " --seconds 11");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> order = {"StartEvent:Brenvolt:Level 1",  "show int ad",
                                          "FailedEvent:Brenvolt:Level 1", "test ad card up: INTER of AdMob",
                                          "Interstitial_Seen:AdMob",      "test ad card closed"};
  const std::vector<size_t> at = Positions(run.log, order);
  // Checks order as well as presence, since Positions reports npos for a line that comes too
  // early.
  for (size_t i = 0; i < order.size(); ++i) EXPECT_NE(at[i], std::string::npos) << order[i] << "\n" << run.log;

  std::vector<std::string> progression;
  std::ifstream events(dir / "save" / "analytics.jsonl");
  for (std::string line; std::getline(events, line);) {
    // With exceptions off, a malformed line becomes a discarded value, which is not an object, so
    // the assertion below names the line instead of the parser throwing.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    EXPECT_TRUE(event.contains("gameTime") && event.contains("wallTime")) << line;
    // The file holds one event per line and may mix several SDKs; only progression events are
    // kept, as name and fields in one string.
    if (event["sdk"] == "progression")
      progression.push_back(event["name"].get<std::string>() + " " + event["fields"].dump());
  }
  // Exactly one start and one fail: a duplicate event fails here, and the indexing below needs
  // both.
  ASSERT_EQ(progression.size(), 2u);
  EXPECT_NE(progression[0].find("progression_start"), std::string::npos) << progression[0];
  EXPECT_NE(progression[0].find("Level1"), std::string::npos) << progression[0];
  EXPECT_NE(progression[1].find("progression_fail"), std::string::npos) << progression[1];
  fs::remove_all(dir);
}

// Level 1 played to its exit by its replay, then the double-coins button pressed once the
// level-complete panel is up (its interstitial has closed by then).
GameRun DoubleCoins(const fs::path& dir, bool watchedToEnd, bool closeEarly) {
  fs::path content =
      FullFillContent(dir, [&](nlohmann::json& ads) { ads["mediation"]["rewarded"]["watchedToEnd"] = watchedToEnd; });
  nlohmann::json input =
      nlohmann::json::parse(std::ifstream(fs::path(BRENVOLT_SOURCE_TESTS) / "replays" / "level01.json"));
  // Added to the replay's own events, so the level is still played as recorded. The button is held
  // for 0.1 s.
  input["events"].push_back({{"t", 42.0}, {"press", "DoubleCoins"}});
  input["events"].push_back({{"t", 42.1}, {"release", "DoubleCoins"}});
  // Two seconds after the button press, while the rewarded card is still up.
  if (closeEarly) {
    input["events"].push_back({{"t", 44.0}, {"press", "AdCardClose"}});
    input["events"].push_back({{"t", 44.1}, {"release", "AdCardClose"}});
  }
  std::ofstream(dir / "input.json") << input.dump();
  return bv::test::RunGame(dir, "--headless --scene Game --level 0 --content " + content.string() + " --input " +
                                    (dir / "input.json").string() + " --seconds 52");
}

TEST(AdsSceneTest, DoubleCoinsBanksTheCoinsTwiceOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* name;
    bool watchedToEnd, closeEarly;
    int coins;
    const char* line;
  };
  // The level banks 270 coins, and a rewarded video doubles them to 540. The second case would pay
  // out if left alone, so it shows that closing the card by hand forfeits the reward.
  const Case cases[] = {
      {"watched to the end", true, false, 540, "video ad successfully seen"},
      {"closed early with the card's button", true, true, 270, "video ad successfully not seen"},
      {"a video that closes before its end", false, false, 270, "video ad successfully not seen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tests closeEarly first because that case also has watchedToEnd set; the other way round it
    // would share the name "end" with the first case.
    fs::path dir = bv::test::FreshTempDir(std::string("ads-double-") + (c.closeEarly     ? "early"
                                                                        : c.watchedToEnd ? "end"
                                                                                         : "short"));
    GameRun run = DoubleCoins(dir, c.watchedToEnd, c.closeEarly);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.log.find("Level Complete"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("test ad card up: REWARDED"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(c.line), std::string::npos) << run.log;
    ASSERT_TRUE(run.report.is_object());
    // A store without a Coins entry reads as 0, which matches no case.
    EXPECT_EQ(run.report["store"].value("Coins", 0), c.coins);
    fs::remove_all(dir);
  }
}

// The shipped content in process, in a scene, long enough for the MREC to have loaded.
struct LiveScene {
  // Failures are reported with EXPECT because GoogleTest's ASSERT macros return from the function
  // and cannot be used in a constructor.
  explicit LiveScene(const char* scene) {
    bv::app::RuntimeOptions options;
    options.contentRoot = std::string(BRENVOLT_SOURCE_TESTS) + "/../content";
    // A raw pointer into the member below, whose initializer has already run when this body
    // starts.
    options.store = store.get();
    options.launch.requestedLevel = 0;
    std::string error;
    runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
    EXPECT_TRUE(runtime) << error;
    EXPECT_TRUE(runtime->LoadFirstScene(scene, error)) << error;
    runtime->Run(3);
  }
  // Press and release come with no frame between them; the 0.2 s afterwards lets the panels react
  // before the caller looks.
  void Press(const char* button) {
    ASSERT_TRUE(runtime->ui().PressScreenButton(runtime->world(), button, true)) << button;
    runtime->ui().PressScreenButton(runtime->world(), button, false);
    runtime->Run(0.2);
  }
  bool LargeBannerShown() {
    std::vector<bv::ScreenPosition> shown;
    runtime->sdks().mediation().VisibleMrecs(shown);
    return !shown.empty();
  }
  // Order matters: members are destroyed in reverse, so the runtime goes before the store and log
  // it was given.
  bv::Log log;
  std::unique_ptr<bv::KeyValueStore> store = bv::KeyValueStore::InMemory();
  std::unique_ptr<bv::app::GameRuntime> runtime;
};

TEST(AdsSceneTest, TheLargeBannerComesAndGoesWithThePanelsThatOfferIt) {
  {
    // The inner block destroys this runtime before the home scene creates its own.
    LiveScene game("Game");
    EXPECT_FALSE(game.LargeBannerShown());
    game.Press("PauseButton");
    EXPECT_TRUE(game.LargeBannerShown());
    game.runtime->Run(4);  // the pause button's interstitial closes by itself
    game.Press("Resume");
    EXPECT_FALSE(game.LargeBannerShown());
    // Opens the panel directly instead of playing up to it, so frames have to be run by hand,
    // which Press otherwise does.
    bv::UIManager::instance->GetSkinPanel(true, 3, nullptr);
    game.runtime->Run(0.2);
    EXPECT_TRUE(game.LargeBannerShown());
    game.Press("NoThanks");
    EXPECT_FALSE(game.LargeBannerShown());
  }
  LiveScene home("Home");
  EXPECT_FALSE(home.LargeBannerShown());
  home.Press("SettingsButton");
  EXPECT_TRUE(home.LargeBannerShown());
  home.Press("CloseSettings");
  EXPECT_FALSE(home.LargeBannerShown());
}

}  // namespace

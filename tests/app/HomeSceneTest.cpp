// The front door played as a player meets it: the loading scene through the executable, and the
// real Home scene in process (its menu, level selection and settings pressed through the
// interface's pointer path), with the silent audio device and a fake URL opener.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/ui/LevelSelectionButton.h"
#include "game/ui/LevelSelectionPanel.h"
#include "game/ui/LoadingManager.h"
#include "game/ui/SettingsManager.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameRun.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

// The path climbs out of the tests folder to the content folder beside it. Tests that need a
// changed scene copy this tree to a temporary folder and edit the copy, so the source content
// stays as it is for the other tests.
const std::string kContent = std::string(BRENVOLT_SOURCE_TESTS) + "/../content";

// Three launches share one save folder, and their order is the test. The first ends while still in
// Loading, the second gets through to Game and leaves FirstTimeStart at 0 in the store, and the
// third finds that 0 and goes to Home. A fresh folder for any of them would break the chain.
TEST(HomeSceneTest, WithoutASceneTheLoadingScreenLeadsToGameOnceAndToHomeAfter) {
  const fs::path dir = test::FreshTempDir("home-launch");
  test::GameRun run = test::RunGame(dir, "--headless --seconds 0.5");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report["scene"], "Loading");

  run = test::RunGame(dir, "--headless --seconds 4");
  EXPECT_EQ(run.report["scene"], "Game");
  // The default of -1 tells a missing key from a stored 0, so this fails if the first start was
  // not recorded at all.
  EXPECT_EQ(run.report["store"].value("FirstTimeStart", -1), 0) << run.report["store"].dump();
  EXPECT_EQ(run.report["store"].value("CharacterUnlocked0", 0), 1);

  run = test::RunGame(dir, "--headless --seconds 4");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report["scene"], "Home");
  fs::remove_all(dir);
}

// Records the addresses instead of opening them and reports success, so a test can check what
// would have been opened without starting a browser.
struct FakeOpener : UrlOpener {
  bool Open(const std::string& url, std::string&) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// The real content in a runtime of its own, over a fresh store (written to before the first scene
// with `stored`), starting in `scene`.
struct LiveHome {
  // The order matters: the class-wide state is reset and the store filled before the runtime
  // exists, so the first scene already sees the stored values when it loads. The quarter second at
  // the end lets the scene start up before a test looks at it.
  explicit LiveHome(const std::vector<std::pair<std::string, int>>& stored = {}, const std::string& scene = "Home",
                    const std::string& content = kContent) {
    Static::ResetToInitialValues();
    log.KeepHistory(true);
    // Counts the instances made in this process, giving each a save folder of its own: home-live1,
    // home-live2 and so on. Tests that build several in a row therefore do not meet an earlier
    // one's saves.
    static int made = 0;
    save = test::FreshTempDir("home-live" + std::to_string(++made));
    store = KeyValueStore::Open(save, log);
    for (const auto& [key, value] : stored) store->SetInt(key, value);
    app::RuntimeOptions options;
    options.contentRoot = content;
    options.store = store.get();
    auto silent = std::make_unique<SilentAudioDevice>();
    // The raw pointer is taken before ownership moves into the options, so that tests can still
    // read the recorded plays afterwards.
    device = silent.get();
    options.audioDevice = std::move(silent);
    options.urlOpener = &opener;
    std::string error;
    runtime = app::GameRuntime::Create(std::move(options), log, error);
    EXPECT_TRUE(runtime) << error;
    EXPECT_TRUE(runtime->LoadFirstScene(scene, error)) << error;
    runtime->Run(0.25);
  }
  ~LiveHome() {
    // The runtime goes first because it was handed plain pointers to the store and the opener and
    // uses the log. Resetting the class-wide state after it also clears whatever its teardown
    // leaves there, ready for the next instance.
    runtime.reset();
    Static::ResetToInitialValues();
    fs::remove_all(save);
  }
  World& world() { return runtime->world(); }
  SceneObject* Find(std::string_view name) { return runtime->ui().FindElement(world(), name); }
  // A pointer down and up at the centre of the named object, then a frame for what it started.
  bool Press(const std::string& name) {
    // When the pointer-down is refused, no release is sent and no frame runs, so a failed press
    // does not advance the game.
    if (!runtime->ui().PressScreenButton(world(), name, true)) return false;
    runtime->ui().PressScreenButton(world(), name, false);
    runtime->Run(1.0 / 60);
    return true;
  }
  std::string TextOf(std::string_view name) {
    SceneObject* o = Find(name);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<none>";
  }
  bool Logged(std::string_view line) const {
    const auto& h = log.History();
    // Matches part of a line, so callers can leave out any prefix. It relies on the history being
    // switched on in the constructor.
    return std::any_of(h.begin(), h.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
  // The latest start of a clip whose file ends so.
  const SilentAudioDevice::PlayRecord* LastPlay(std::string_view file) const {
    const auto& plays = device->plays();
    // Walks from the newest play to the oldest, so the first match is the latest start; null means
    // no such clip has played since the last ClearPlays. The result points into the device's list,
    // so it should not be kept across further plays or a clear.
    for (auto it = plays.rbegin(); it != plays.rend(); ++it)
      if (device->ClipFile(it->clip).ends_with(file)) return &*it;
    return nullptr;
  }

  // Members are destroyed in reverse order, so the log, declared first, outlives the store and the
  // runtime that were given it.
  Log log;
  fs::path save;
  std::unique_ptr<KeyValueStore> store;
  SilentAudioDevice* device = nullptr;
  FakeOpener opener;
  std::unique_ptr<app::GameRuntime> runtime;
};

TEST(HomeSceneTest, TheLoadingBarFollowsThePreparationAndTheSceneWaitsForIt) {
  // No wait at all and one file a frame: only the preparation holds the loading screen.
  const fs::path dir = test::FreshTempDir("home-loading");
  fs::copy(kContent, dir / "content", fs::copy_options::recursive);
  const fs::path scene = dir / "content" / "scenes" / "Loading.json";
  nlohmann::json loading;
  std::string error;
  ASSERT_EQ(JsonFile::Read(scene.string(), loading, error), JsonFile::Result::Ok) << error;
  // The settings are merged into the first component of the object named Loading, so this edit
  // depends on the component order in the scene file.
  for (nlohmann::json& o : loading["objects"])
    if (o.value("name", "") == "Loading") o["components"][0]["settings"].update({{"time", 0}, {"filesPerFrame", 1}});
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // runtime below reads it.
  std::ofstream(scene) << loading.dump();
  {
    // FirstTimeStart at 0 makes this a returning player, for whom Loading leads to Home and not to
    // Game. The inner scope ends the runtime before its content folder is deleted.
    LiveHome live({{"FirstTimeStart", 0}}, "Loading", (dir / "content").string());
    ASSERT_EQ(live.world().sceneName(), "Loading");
    // This component belongs to the Loading scene, so it is read before the long run below moves
    // on to Home.
    const LoadingManager* manager = live.world().FindObject("Loading")->GetComponent<LoadingManager>();
    EXPECT_FALSE(manager->prepared());
    EXPECT_GT(manager->progress(), 0.f);
    EXPECT_LT(manager->progress(), 1.f);
    const std::string shown = live.TextOf("Percent");
    EXPECT_NE(shown, "0%");
    EXPECT_NE(shown, "100%");
    live.runtime->Run(3);
    EXPECT_EQ(live.world().sceneName(), "Home");
    EXPECT_EQ(live.store->GetInt("CharacterUnlocked0", 0), 1);
  }
  fs::remove_all(dir);
}

TEST(HomeSceneTest, AReturningPlayerSeesTheBankTheLevelAndHearsTheMenuMusic) {
  // The scenes' controllers hold class-wide slots, so one live Home at a time.
  {
    LiveHome fresh({{"FirstTimeStart", 0}}, "Loading");
    fresh.runtime->Run(3);
    ASSERT_EQ(fresh.world().sceneName(), "Home");
    EXPECT_EQ(fresh.TextOf("Count"), "0");
    EXPECT_EQ(fresh.TextOf("LevelText"), "LEVEL1");
    const SilentAudioDevice::PlayRecord* music = fresh.LastPlay("music_menu.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(fresh.device->IsAudible(music->voice));
  }

  // Starts straight in Home with stored values. LevelNumber is shown as stored, 7 giving LEVEL7,
  // while the Level key used by the level selection counts from 0.
  LiveHome played({{"Coins", 340}, {"LevelNumber", 7}});
  EXPECT_EQ(played.TextOf("Count"), "340");
  EXPECT_EQ(played.TextOf("LevelText"), "LEVEL7");
  // Every home button clicks; the shop, which has no panel yet, only clicks.
  for (const char* button : {"OutfitsButton", "ShopButton"}) {
    // Without this, the click of the previous button would satisfy the check for the next one.
    played.device->ClearPlays();
    ASSERT_TRUE(played.Press(button)) << button;
    EXPECT_NE(played.LastPlay("button_click.wav"), nullptr) << button;
    EXPECT_EQ(played.world().sceneName(), "Home") << button;
  }
}

TEST(HomeSceneTest, LevelSelectionUnlocksUpToTheStoredLevelAndPlaysThePickedOne) {
  struct Case {
    int storedLevel;
    int press;   // button number, from 1
    bool plays;  // false: a locked button, nothing happens
  };
  // 99: every level finished, where PLAY draws a level; a pick is still the level played.
  for (const Case c : {Case{0, 2, false}, Case{0, 1, true}, Case{3, 3, true}, Case{3, 5, false}, Case{99, 3, true}}) {
    const std::string what = "Level " + std::to_string(c.storedLevel) + ", button " + std::to_string(c.press);
    LiveHome home({{"Level", c.storedLevel}});
    ASSERT_TRUE(home.Press("LevelsButton")) << what;
    auto* panel = home.Find("LevelSelectionPanel")->GetComponent<LevelSelectionPanel>();
    ASSERT_EQ(panel->buttons.size(), 20u) << what;
    for (int n = 1; n <= 20; ++n) {
      SceneObject* button = home.Find("LevelButton" + std::to_string(n));
      ASSERT_NE(button, nullptr) << what << " " << n;
      // Buttons count from 1 and the stored level from 0: a stored 3 unlocks buttons 1 to 4 and
      // leaves 5 locked, and 99 unlocks all 20.
      const bool unlocked = n - 1 <= c.storedLevel;
      EXPECT_EQ(button->GetComponent<Image>()->sprite, unlocked ? panel->unlockedSprite : panel->lockedSprite)
          << what << ": button " << n;
      EXPECT_EQ(button->GetComponentInChildren<Text>()->text, std::to_string(n)) << what;
    }
    ASSERT_TRUE(home.Press("LevelButton" + std::to_string(c.press))) << what;
    home.runtime->Run(0.5);
    if (!c.plays) {
      EXPECT_EQ(home.world().sceneName(), "Home") << what;
      continue;
    }
    EXPECT_EQ(home.world().sceneName(), "Game") << what;
    // The current level counts from 0 and the logged one from 1: with 99 stored, pressing button 3
    // gives level 2 here and "Level 3" in the log.
    EXPECT_EQ(Preferences::CurrentLevel(home.world()), c.press - 1) << what;
    EXPECT_TRUE(home.Logged("StartEvent:Brenvolt:Level " + std::to_string(c.press))) << what;
  }
}

TEST(HomeSceneTest, LevelSelectionReopensWithTheSameButtonsAndAllocatesOnlyTheFirstTime) {
  LiveHome home({{"Level", 1}});
  ASSERT_TRUE(home.Press("LevelsButton"));
  SceneObject* panel = home.Find("LevelSelectionPanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(home.Press("LevelsBack"));
  EXPECT_FALSE(panel->activeSelf());
  // Changed while the panel is closed, so the reopened panel passes only if it reads the store
  // again and does not keep the icons of its first opening.
  home.world().Service<KeyValueStore>()->SetInt("Level", 4);
  {
    test::AllocationCounter allocations;
    // Activated directly, not through Press, so that the count covers the reopening alone and not
    // the pointer handling and the frame that Press adds.
    panel->SetActive(true);
    if (test::AllocationCounter::available()) {
      EXPECT_EQ(allocations.count(), 0u);
    }
  }
  const auto& buttons = panel->GetComponent<LevelSelectionPanel>()->buttons;
  EXPECT_EQ(buttons.size(), 20u);
  // The index counts from 0: entry 4 is button 5, the last one unlocked by a stored level of 4,
  // and entry 5 is the first locked one.
  EXPECT_EQ(buttons[4]->object().GetComponent<Image>()->sprite,
            panel->GetComponent<LevelSelectionPanel>()->unlockedSprite);
  EXPECT_EQ(buttons[5]->object().GetComponent<Image>()->sprite,
            panel->GetComponent<LevelSelectionPanel>()->lockedSprite);
}

TEST(HomeSceneTest, EachSettingsSwitchTogglesItsKeyAndIconAndTheMenuAudioAtOnce) {
  LiveHome home;
  ASSERT_TRUE(home.Press("SettingsButton"));
  auto* settings = home.Find("SettingsPanel")->GetComponent<SettingsManager>();
  const auto iconOf = [&](const char* button) { return home.Find(button)->GetComponent<Image>()->sprite; };
  const SilentAudioDevice::PlayRecord* music = home.LastPlay("music_menu.ogg");
  ASSERT_NE(music, nullptr);
  // Copied out because later clicks add plays, and the voice is what shows further down that the
  // same track is still running.
  const VoiceId musicVoice = music->voice;

  // Two presses per switch take it from on to off and back, so the audio checks after the loop
  // start with both switched on.
  for (const char* key : {"MusicState", "SoundState"}) {
    const char* button = std::string_view(key) == "MusicState" ? "MusicButton" : "SoundButton";
    EXPECT_EQ(iconOf(button), settings->onSprite) << key;
    ASSERT_TRUE(home.Press(button));
    EXPECT_EQ(home.store->GetInt(key, -1), 0) << key;
    EXPECT_EQ(iconOf(button), settings->offSprite) << key;
    ASSERT_TRUE(home.Press(button));
    EXPECT_EQ(home.store->GetInt(key, -1), 1) << key;
    EXPECT_EQ(iconOf(button), settings->onSprite) << key;
  }

  // Music off: the running track goes silent at once and comes back where it has got to.
  ASSERT_TRUE(home.Press("MusicButton"));
  EXPECT_FALSE(home.device->IsAudible(musicVoice));
  ASSERT_TRUE(home.Press("MusicButton"));
  EXPECT_TRUE(home.device->IsAudible(musicVoice));
  EXPECT_EQ(home.LastPlay("music_menu.ogg")->voice, musicVoice);  // not restarted

  // Sound off: the next click plays muted.
  ASSERT_TRUE(home.Press("SoundButton"));
  ASSERT_TRUE(home.Press("CloseSettings"));
  // Drops the clicks made on the way here, so the record checked below can come only from
  // OutfitsButton.
  home.device->ClearPlays();
  ASSERT_TRUE(home.Press("OutfitsButton"));
  ASSERT_NE(home.LastPlay("button_click.wav"), nullptr);
  // A muted sound is still recorded as a play, so the test looks at its flag and not for a missing
  // record.
  EXPECT_TRUE(home.LastPlay("button_click.wav")->muted);
}

TEST(HomeSceneTest, ThePrivacyButtonOpensTheConfiguredAddress) {
  nlohmann::json links;
  std::string error;
  ASSERT_EQ(JsonFile::Read(kContent + "/config/links.json", links, error), JsonFile::Result::Ok) << error;
  const std::string address = links.at("privacyPolicy").get<std::string>();
  EXPECT_TRUE(UrlOpener::IsWebAddress(address)) << address;
  EXPECT_TRUE(address.ends_with("/policy.php")) << address;

  LiveHome home;
  ASSERT_TRUE(home.Press("SettingsButton"));
  ASSERT_TRUE(home.Press("PrivacyButton"));
  // Comparing the whole list also checks that one press opens the address exactly once.
  EXPECT_EQ(home.opener.opened, std::vector<std::string>{address});
}

TEST(HomeSceneTest, F3ShowsTheFrameRateAndTheMenuCanvasAdaptsToTheLandscapeScreen) {
  LiveHome home;
  // A landscape screen scales by width (the content's 0.5 was replaced at start).
  EXPECT_EQ(home.world().FindObject("Menu")->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.f);

  EXPECT_EQ(home.Find("FpsText"), nullptr);  // hidden until asked for
  // Key down and key up get a frame each, so the game sees one complete key press, which is one
  // toggle.
  for (bool down : {true, false}) {
    home.runtime->input().FeedKey(Key::F3, down);
    home.runtime->Run(1.0 / 60);
  }
  // Half a second is about 30 frames of 1/60 s, enough to pass the 25 that the counter needs
  // before it shows a figure.
  home.runtime->Run(0.5);
  ASSERT_NE(home.Find("FpsText"), nullptr);
  EXPECT_EQ(home.TextOf("FpsText"), "60");  // 1/60 s frames, once 25 have been seen

  for (bool down : {true, false}) {
    home.runtime->input().FeedKey(Key::F3, down);
    home.runtime->Run(1.0 / 60);
  }
  EXPECT_EQ(home.Find("FpsText"), nullptr);
}

TEST(HomeSceneTest, WithoutAMenuAudioManagerTheMenuWarnsOnceAndStillWorks) {
  const fs::path dir = test::FreshTempDir("home-noaudio");
  fs::copy(kContent, dir / "content", fs::copy_options::recursive);
  const fs::path scene = dir / "content" / "scenes" / "Home.json";
  nlohmann::json home;
  std::string error;
  ASSERT_EQ(JsonFile::Read(scene.string(), home, error), JsonFile::Result::Ok) << error;
  auto& objects = home["objects"];
  // Removes the object named Audio from the copied scene, which leaves the menu without its audio
  // manager.
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [](const nlohmann::json& o) { return o.value("name", "") == "Audio"; }),
                objects.end());
  std::ofstream(scene) << home.dump();
  {
    LiveHome live({}, "Home", (dir / "content").string());
    ASSERT_TRUE(live.Press("OutfitsButton"));
    ASSERT_TRUE(live.Press("ShopButton"));
    ASSERT_TRUE(live.Press("ShopClose"));  // the shop covers the menu while it is open
    ASSERT_TRUE(live.Press("start_button"));
    live.runtime->Run(0.2);
    EXPECT_EQ(live.world().sceneName(), "Game");
    const auto& h = live.log.History();
    // Counts over the whole history: several buttons were pressed by now, and the warning must
    // still appear once, not once per press.
    EXPECT_EQ(std::count_if(h.begin(), h.end(),
                            [](const std::string& l) { return l.find("no MenuAudioManager") != std::string::npos; }),
              1);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv

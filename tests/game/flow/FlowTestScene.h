#pragma once
// A small Game scene in a plain World: the flow controller, the interface with its panels, the
// level loader and a player character, wired as the scene content would wire them. The world has
// the store and the launch options; a test adds the systems it needs.
#include <memory>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Static.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bv::test {

struct FlowTestScene {
  // Systems the world uses go before it (see World::AddSystem).
  explicit FlowTestScene(std::vector<std::string> levels = {"levels/a.json", "levels/b.json", "levels/c.json"},
                         uint64_t seed = 1) {
    Static::ResetToInitialValues();
    log.KeepHistory(true);
    NewWorld(seed);
    levelPaths = std::move(levels);
  }

  // A fresh world, as the next scene would be, over the same store and launch options.
  void NewWorld(uint64_t seed) {
    world = std::make_unique<World>(log, seed);
    world->Provide(store.get());
    world->Provide(&launch);
  }

  SceneObject* Panel(const char* name, bool active = false) {
    SceneObject* o = world->CreateObject(name, canvas);
    o->SetActive(active);
    return o;
  }
  Button* MakeButton(const char* name) {
    SceneObject* o = world->CreateObject(name, uiPanelObject ? uiPanelObject : canvas);
    return o->AddComponent<Button>();
  }

  // Creates the scene; components wake when the batch commits, with every reference in place.
  void Build() {
    World& w = *world;
    w.BeginBatch();
    SceneObject* flow = w.CreateObject("GameManager");
    game = flow->AddComponent<GameManager>();
    loader = w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    loader->levels = levelPaths;

    SceneObject* playerObject = w.CreateObject("Player");
    playerObject->transform().setPosition({0, 5, 0});
    body = playerObject->AddComponent<Rigidbody2D>();
    body->bodyType = BodyType::Static;  // held until the level is in place
    input = playerObject->AddComponent<PlayerInput>();
    player = playerObject->AddComponent<PlayerMovement>();
    player->maxDropDistance = 1000;  // no fall deaths in a world without ground

    canvas = w.CreateObject("Canvas");
    ui = canvas->AddComponent<UIManager>();
    uiPanelObject = Panel("UIPanel", true);
    ui->uiPanel = uiPanelObject;
    ui->cameraCanvas = Panel("CameraCanvas");
    ui->levelCompletePanel = Panel("LevelComplete");
    ui->levelFailedPanel = Panel("LevelFailed");
    ui->pausePanel = Panel("Pause");
    ui->revivePanel = Panel("Revive");
    ui->getSkinPanel = Panel("GetSkin");
    ui->jumpBtn = MakeButton("Jump");
    ui->rightBtn = MakeButton("Right");
    ui->leftBtn = MakeButton("Left");
    SceneObject* doubleButton = w.CreateObject("DoubleReward", ui->levelCompletePanel.get());
    ui->doubleRewardBtn = doubleButton->AddComponent<Button>();
    doubleLabel = w.CreateObject("Label", doubleButton)->AddComponent<Text>();
    coinText = w.CreateObject("Coins", ui->levelCompletePanel.get())->AddComponent<Text>();
    ui->coinText = coinText;
    levelText = w.CreateObject("LevelNumber", uiPanelObject)->AddComponent<Text>();
    ui->levelNumberText = levelText;
    revive = ui->revivePanel->AddComponent<RevivePanel>();
    revive->revivePanel = ui->revivePanel;
    revive->losePanel = ui->levelFailedPanel;
    ui->revivePanelScript = revive;
    ui->gameManager = game;

    game->uiManager = ui;
    game->playerMovement = player;
    game->levelLoader = loader;
    w.CommitBatch();
  }

  void Frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world->Frame(seconds);
  }
  void Seconds(double s, double step = 1.0 / 60) {
    for (double t = 0; t < s - 1e-9; t += step) world->Frame(step);
  }
  int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : log.History()) n += l == line;
    return n;
  }

  Log log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  LaunchOptions launch;
  std::unique_ptr<World> world;
  std::vector<std::string> levelPaths;
  GameManager* game = nullptr;
  LevelLoader* loader = nullptr;
  UIManager* ui = nullptr;
  RevivePanel* revive = nullptr;
  PlayerMovement* player = nullptr;
  PlayerInput* input = nullptr;
  Rigidbody2D* body = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* uiPanelObject = nullptr;
  Text* coinText = nullptr;
  Text* levelText = nullptr;
  Text* doubleLabel = nullptr;
};

}  // namespace bv::test

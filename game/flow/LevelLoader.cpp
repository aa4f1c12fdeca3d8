/*
 * Picks the index of the level to play and brings that level into the scene. Awake settles the
 * index: a valid launch request wins, otherwise stored progress and two static flags decide
 * through ChooseLevel. Start then asks the AssetLoader for that entry, and OnLoaded turns the
 * delivered handle into a prefab, places it, applies a launch start if one was asked for and hands
 * the level's LevelManager to GameManager. `levels` has to be filled before Awake, which takes
 * levelCount from it as the bound for later indexing.
 */
#include "game/flow/LevelLoader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/level/Checkpoint.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/UIManager.h"
#include "platform/content/AssetHandle.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sdk/ProgressionAnalyticsSdk.h"
#include "platform/store/Saturating.h"

namespace bv {

BV_DEFINE_COMPONENT(LevelLoader)

void LevelLoader::Describe(TypeBuilder<LevelLoader>& t) { t.Field("levels", &LevelLoader::levels); }

// Works on its arguments alone, with chance passed in as `draw`. With 10 levels, stored level 5
// and current 2 give 2. Stored 10 and 10, as after the last level, give a draw, which the caller
// stores as current; if 4 was drawn, a restart then replays 4. With no levels it returns index 0
// unstored, which Start turns down.
LevelLoader::Choice LevelLoader::ChooseLevel(int storedLevel, int storedCurrent, int count, bool& restartFlag,
                                             const std::function<int(int, int)>& draw) {
  const bool currentIndexes = storedCurrent >= 0 && storedCurrent < count;
  // Normal progress or the replay of an unlocked level. A negative "CurrentLevel" is
  // inconsistent and handled like the other inconsistent cases below.
  if (storedCurrent >= 0 && storedCurrent <= storedLevel && storedLevel < count) {
    // Cleared on both paths, so a restart request counts for one choice and cannot leak into a
    // later level start.
    restartFlag = false;
    return {storedCurrent, false};
  }
  const bool restart = restartFlag;
  restartFlag = false;
  // A restart replays the level just played, unless the stored index cannot address a level.
  if (restart && currentIndexes) return {storedCurrent, false};
  // Index 0 is never drawn; with a single level there is nothing else to draw.
  if (count <= 1) return {0, count == 1};
  // The result is used as an index into `levels`, so `draw` has to stay below count.
  return {draw(1, count), true};
}

void LevelLoader::Awake() {
  levelCount = static_cast<int>(levels.size());
  LaunchOptions* launch = world().Service<LaunchOptions>();
  const std::optional<int> requestedLevel = launch ? launch->requestedLevel : std::nullopt;
  // A request outside the range falls through to the stored progress: with 10 levels, 0 to 9 are
  // taken and 10 is refused.
  if (requestedLevel && *requestedLevel >= 0 && *requestedLevel < levelCount) {
    levelToLoad = *requestedLevel;
    // The flags are static and would survive into the next scene; a requested level uses up a
    // pending restart or selection just as a stored choice does.
    Static::isRestartLevel = false;
    Static::isLevelSelected = false;
  } else {
    // `launch` is not null here, because a requested level can only have come from it.
    if (requestedLevel) launch->refusedLevelOf = levelCount;
    if (requestedLevel)
      log().Warning("Requested level " + std::to_string(*requestedLevel) + " is not one of the " +
                    std::to_string(levelCount) + " levels; the stored progress chooses");
    // A level picked in level selection is replayed as a restart is: the stored "CurrentLevel"
    // when it addresses a level, so only the start button draws once all levels are finished.
    if (Static::isLevelSelected) Static::isRestartLevel = true;
    Static::isLevelSelected = false;
    Random& random = world().random();
    const Choice choice =
        ChooseLevel(Preferences::Level(world()), Preferences::CurrentLevel(world()), levelCount, Static::isRestartLevel,
                    [&random](int lo, int hi) { return random.Range(lo, hi); });
    levelToLoad = choice.levelToLoad;
    // Only a drawn level is stored. Otherwise a restart would find a "CurrentLevel" that does not
    // address the level just played and would draw another one.
    if (choice.storeAsCurrent) Preferences::SetCurrentLevel(world(), levelToLoad);
  }
  // Kept apart from levelToLoad: it is the running number shown to the player, and it goes on
  // counting when levels are drawn at random.
  levelNumber = Preferences::LevelNumber(world());
}

// Again at every level start (the Analytics component did it once at start-up): harmless.
void LevelLoader::InitialiseAnalytics() {
  if (auto* sdk = world().Service<ProgressionAnalyticsSdk>()) sdk->Initialise();
}

void LevelLoader::Start() {
  // The time scale belongs to the world, so a value left from before this level is put back to
  // normal speed.
  world().time().setTimeScale(1);
  InitialiseAnalytics();
  log().Info("Async Load called");
  AssetLoader* loader = world().Service<AssetLoader>();
  // Guards the indexing below. ChooseLevel returns 0 for an empty list, and 0 >= 0 ends up here.
  if (levelToLoad < 0 || levelToLoad >= levelCount || !loader) {
    log().Info("async operation handle completed");
    log().Info("async operation handle status failed");
    log().Info("Failed To Load");
    if (LaunchOptions* launch = world().Service<LaunchOptions>()) launch->levelFailedToLoad = true;
    log().Error(levelCount == 0 ? "LevelLoader has no levels to load" : "LevelLoader needs an AssetLoader system");
  } else {
    loader->Load(
        levels[static_cast<size_t>(levelToLoad)], [this](AssetHandle& handle) { OnLoaded(handle); }, this);
  }
  // Set whether or not the load succeeds, and without waiting for it.
  if (UIManager::instance) UIManager::instance->LevelText(levelNumber);
}

namespace {

// The separate respawn marker counts where there is one, otherwise the checkpoint's own place.
// Sorting and the launch start both use this, so the numbering agrees with where the player
// appears.
Vector3 RespawnPoint(const Checkpoint& checkpoint) {
  return checkpoint.checkpointPos ? checkpoint.checkpointPos->transform().position()
                                  : checkpoint.transform().position();
}

std::string Number(float v) {
  char text[32];
  // %g drops trailing zeros, so 12.5 is reported as "12.5", where std::to_string would give
  // "12.500000".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

}  // namespace

// Play from here. A checkpoint start counts as taken (lit, and touching it does nothing), as after
// a respawn there; those before it are left as they are, which a respawn does not change either.
// The map's size bounds a point start: one tile is one unit, so its width and height in tiles.
std::string LevelLoader::PlaceLaunchStart(const LaunchOptions& launch, SceneObject& copy,
                                          const nlohmann::json& document) {
  // The start is handed over through the manager's launchStart, so without a manager there is
  // nowhere to put it. An empty return means success; any other text is the reason for the
  // refusal.
  LevelManager* manager = copy.GetComponent<LevelManager>();
  if (!manager) return "the level has no LevelManager to start it with";
  const std::string which = "level " + std::to_string(GetLevelLoaded());
  if (launch.startCheckpoint) {
    std::vector<Checkpoint*> checkpoints;
    copy.GetComponentsInChildren<Checkpoint>(checkpoints);
    // Numbers follow the respawn x, not the order in the tree: checkpoints at x 40, 8 and 22 make
    // number 2 the one at 22. The stable sort keeps tree order for equal x, so the numbering does
    // not change from run to run.
    std::stable_sort(checkpoints.begin(), checkpoints.end(),
                     [](const Checkpoint* a, const Checkpoint* b) { return RespawnPoint(*a).x < RespawnPoint(*b).x; });
    const int n = *launch.startCheckpoint, count = static_cast<int>(checkpoints.size());
    if (n < 1 || n > count)
      return "bad value '" + std::to_string(n) + "' for --checkpoint: " + which + " has " + std::to_string(count) +
             " checkpoint" + (count == 1 ? "" : "s") + (count > 0 ? " (1 to " + std::to_string(count) + ")" : "");
    Checkpoint& checkpoint = *checkpoints[static_cast<size_t>(n - 1)];
    checkpoint.isChecked = true;
    if (checkpoint.checkEffect) checkpoint.checkEffect->SetActive(true);
    manager->launchStart = RespawnPoint(checkpoint);
  } else if (launch.startAt) {
    const Vector2 at = *launch.startAt;
    const float width = document.is_object() ? document.value("width", 0.f) : 0.f;
    const float height = document.is_object() ? document.value("height", 0.f) : 0.f;
    // The edges belong to the level: in a map of 200 by 20, the point 200,20 is accepted and
    // 200.5,20 refused. Written as a negated "inside" test so that NaN, which fails each
    // comparison, is refused too. A map without a positive width and height is not checked.
    if (width > 0 && height > 0 && !(at.x >= 0 && at.x <= width && at.y >= 0 && at.y <= height))
      return "bad value '" + Number(at.x) + "," + Number(at.y) + "' for --at: " + which + " spans 0 to " +
             Number(width) + " by 0 to " + Number(height);
    manager->launchStart = Vector3{at.x, at.y, 0};
  }
  return "";
}

int LevelLoader::GetLevelLoaded() const { return SaturatingAdd(levelToLoad, 1); }

void LevelLoader::OnLoaded(AssetHandle& handle) {
  log().Info("async operation handle completed");
  ContentLibrary* content = world().Service<ContentLibrary>();
  PrefabRef prefab;
  std::string error;
  if (handle.succeeded()) {
    if (content) {
      prefab = content->PrefabFromAsset(handle, &error);
    } else {
      error = "no ContentLibrary to build the level with";
    }
    // A document that loaded but gives no tree is marked as failed on the handle, so the branch
    // below reports it the same way as a failed load.
    if (!prefab) handle.Fail(error.empty() ? "the level document gave no object tree" : error);
  }
  if (!handle.succeeded() || !content) {
    log().Info("async operation handle status failed");
    log().Info("Failed To Load");
    if (LaunchOptions* launch = world().Service<LaunchOptions>()) launch->levelFailedToLoad = true;
    log().Error(handle.path() + ": " +
                (handle.succeeded() ? "no ContentLibrary to place the level with" : handle.error()));
    return;
  }
  log().Info("async operation handle status succeeded");
  SceneObject* copy = content->Instantiate(world(), prefab, nullptr, std::nullopt, &error);
  if (!copy) {
    log().Error(handle.path() + ": the level could not be placed: " + error);
    return;
  }
  // Set once the copy exists; GameManager switches this object off when the attempt ends.
  level = copy;
  if (LaunchOptions* launch = world().Service<LaunchOptions>();
      launch && (launch->startCheckpoint || launch->startAt)) {
    launch->refusedStart = PlaceLaunchStart(*launch, *copy, handle.document());
    if (!launch->refusedStart.empty()) log().Error(handle.path() + ": " + launch->refusedStart);
  }
  GameManager* game = GameManager::instance.get();
  if (game) {
    // Revive respawns through this manager, so it has to be the one of the level just placed. It
    // is null when the level's root carries none.
    game->levelManager = copy->GetComponent<LevelManager>();
    // The player's body is made dynamic after the level is in place, so this switch cannot let it
    // fall before there is ground.
    if (game->playerMovement)
      if (auto* body = game->playerMovement->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Dynamic);
  }
  // Reached only with a placed level: the failure branches return earlier and send no start event.
  Static::GA_LevelStartEvent(GameManager::kGameMode, GetLevelLoaded(), world());
}

}  // namespace bv

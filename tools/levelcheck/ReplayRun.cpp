/*
 * Plays an input script through a headless game at 60 fixed steps a second and reports the
 * checkpoints taken, the coins, the last position and how the run ended. JitterScript turns a
 * script into a slightly mistimed one, again as text that PlayReplay can take. The game keeps its
 * counters and managers in static members, so PlayReplay resets the counters before and after a
 * run, and runs in one process have to follow one another.
 */
#include "tools/levelcheck/ReplayRun.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "app/GameRuntime.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Static.h"
#include "game/level/Checkpoint.h"
#include "game/level/Coin.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/KeyValueStore.h"

namespace bv::levelplay {

namespace {

constexpr double kFrame = 1.0 / 60.0;

Vector3 RespawnPoint(const Checkpoint& checkpoint) {
  return checkpoint.checkpointPos ? checkpoint.checkpointPos->transform().position()
                                  : checkpoint.transform().position();
}

// splitmix64: the same offsets on every machine and standard library.
struct Offsets {
  uint64_t state;
  // Gives an even spread over [-spread, spread) and moves state on, so results depend on the order
  // of calls. The top 53 bits fill a double exactly: a unit of 0.75 with a spread of 0.04 gives
  // 0.02.
  double Next(double spread) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const double unit = static_cast<double>(z >> 11) * 0x1.0p-53;  // [0, 1)
    return (unit * 2 - 1) * spread;
  }
};

}  // namespace

// The same text, seed and spread give the same result. An empty string means the text is not JSON
// with an events array, or an event has no numeric t.
std::string JitterScript(const std::string& scriptText, unsigned seed, double spread) {
  nlohmann::json doc = nlohmann::json::parse(scriptText, nullptr, false);
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) return "";
  Offsets offsets{seed * 0x2545F4914F6CDD1Dull + 1};
  std::vector<nlohmann::json> events;
  for (nlohmann::json& e : doc["events"]) {
    if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) return "";
    const double t = e["t"].get<double>();
    const double moved = std::max(0.0, t + offsets.Next(spread));
    e["t"] = moved;
    if (e.contains("tap")) {
      const double hold =
          e.contains("hold") && e["hold"].is_number() ? e["hold"].get<double>() : InputScript::kDefaultTapHold;
      // The release moves by its own offset; a held key is never let go before the next frame.
      e["hold"] = std::max(kFrame, t + hold + offsets.Next(spread) - moved);
    }
    events.push_back(std::move(e));
  }
  // Offsets can carry an event past its neighbour. The stable sort keeps the written order for
  // equal times, such as several events clamped to 0.
  std::stable_sort(events.begin(), events.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return a["t"].get<double>() < b["t"].get<double>();
  });
  doc["events"] = events;
  return doc.dump();
}

ReplayRun PlayReplay(const std::string& contentRoot, const LaunchOptions& launch, const std::string& scriptText,
                     double seconds) {
  ReplayRun run;
  bool completed = false;
  Log log;
  log.AddSink([&completed](LogLevel, std::string_view line) {
    if (line == "Level Complete") completed = true;
  });
  Static::ResetToInitialValues();
  // A fresh store in memory keeps saved progress out of the run. The runtime gets plain pointers
  // to it and to the script, so both are declared first and outlive it.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  std::unique_ptr<InputScript> script = InputScript::Parse(scriptText, "replay", run.error);
  if (!script) return run;
  app::RuntimeOptions options;
  options.contentRoot = contentRoot;
  options.headless = true;
  options.store = store.get();
  options.launch = launch;
  std::unique_ptr<app::GameRuntime> runtime = app::GameRuntime::Create(std::move(options), log, run.error);
  if (!runtime) return run;
  runtime->input().AddSource(script.get());
  if (!runtime->LoadFirstScene("Game", run.error)) return run;

  World& world = runtime->world();
  std::unordered_set<const Checkpoint*> taken;
  std::vector<Checkpoint*> checkpoints;
  bool levelSeen = false;
  int coins = 0;
  // The tolerance stops rounding in the summed frame times from adding a frame: 1 second is 60
  // frames, not 61.
  while (world.time().unscaledTimePrecise() < seconds - 1e-9) {
    world.Frame(kFrame);
    const double clock = world.time().unscaledTimePrecise();
    PlayerMovement* player = GameManager::instance ? GameManager::instance->playerMovement.get() : nullptr;
    if (LevelManager* manager = LevelManager::instance.get()) {
      checkpoints.clear();
      manager->object().GetComponentsInChildren<Checkpoint>(checkpoints, true);
      // The insert comes before the levelSeen test, so a checkpoint already checked at the first
      // look is remembered and is not reported later either.
      for (const Checkpoint* c : checkpoints) {
        // One taken before the first look at the level is where the run was asked to start.
        if (!c->isChecked || !taken.insert(c).second || !levelSeen) continue;
        const Vector3 at = RespawnPoint(*c);
        run.checkpoints.push_back({clock, at.x, at.y, Static::CurrentCoins / Coin::kValue});
      }
      levelSeen = true;
    }
    // Keeps the highest count, so a later drop in CurrentCoins does not lower the result. The
    // frame that completes the level is no longer counted.
    if (!completed) coins = std::max(coins, Static::CurrentCoins / Coin::kValue);
    if (player) {
      const Vector3 at = player->transform().position();
      run.x = at.x;
      run.y = at.y;
    }
    run.endTime = clock;
    // Completion wins when both happen in one frame. If the time runs out first, neither flag is
    // set here.
    if (completed || (player && player->isDead)) {
      run.completed = completed;
      run.died = !completed;
      break;
    }
  }
  if (!runtime->launch().refusedStart.empty()) run.error = runtime->launch().refusedStart;
  run.coins = coins;
  // The runtime goes first, so whatever its closing does to the static values is wiped by the
  // reset after it.
  runtime.reset();
  Static::ResetToInitialValues();
  return run;
}

}  // namespace bv::levelplay

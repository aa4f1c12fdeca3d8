#pragma once
// Plays a level of the Game scene in process, as `brenvolt --headless --scene Game --level N
// --input FILE` does (fresh in-memory store and run state), from an input script given as text,
// and notes what a level page and the replay tests ask: when each checkpoint was taken, the coins,
// the death, the finish. Many runs fit in one process: each resets the game's run state.
#include <optional>
#include <string>
#include <vector>

#include "game/flow/LaunchOptions.h"

namespace bv::levelplay {

struct CheckpointTaken {
  double time = 0;     // the run's clock
  float x = 0, y = 0;  // where it respawns
  int coins = 0;       // the run's coins by then
};

struct ReplayRun {
  std::string error;                         // the script or the runtime could not be made
  bool completed = false;                    // "Level Complete" was logged
  bool died = false;                         // the run ended with the character's death
  double endTime = 0;                        // the clock at the finish, the death or the time limit
  float x = 0, y = 0;                        // the character there
  int coins = 0;                             // the run's coins there
  std::vector<CheckpointTaken> checkpoints;  // in the order they were taken
};

// Plays until the level is complete, the character dies or `seconds` of the run's clock pass.
ReplayRun PlayReplay(const std::string& contentRoot, const LaunchOptions& launch, const std::string& scriptText,
                     double seconds = 100);

// The script with every event moved by its own offset in [-spread, spread] s (a tap's press and
// release each by one), drawn from `seed`; events stay in time order. Empty on a malformed script.
std::string JitterScript(const std::string& scriptText, unsigned seed, double spread);

}  // namespace bv::levelplay

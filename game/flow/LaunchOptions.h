#pragma once
// What the command line asks of the game itself, beyond the runtime's own options. The app
// provides one as a world service (world.Service<LaunchOptions>()); a world without one plays as
// the stored progress says.
#include <optional>
#include <string>

#include "platform/core/Vector.h"

namespace bv {

struct LaunchOptions {
  // A level index asked for from outside (--level). While set and within the Game scene's levels
  // it is played instead of the stored choice; the stored keys stay untouched.
  std::optional<int> requestedLevel;
  // Play from here (--checkpoint, --at): the run starts at checkpoint N of the level (1 is the
  // leftmost, counted by where they respawn) or at a point of the level, as if the character had
  // respawned there. At most one of them is set.
  std::optional<int> startCheckpoint;
  std::optional<Vector2> startAt;

  // Written by the game for the app's exit status. The number of levels, when requestedLevel was
  // not one of them:
  std::optional<int> refusedLevelOf;
  // A level that failed to load (its content is broken); the game itself goes on to its "Failed
  // To Load" flow.
  bool levelFailedToLoad = false;
  // Why the level could not start where startCheckpoint or startAt asked (one line); the run
  // stops with a bad-argument status.
  std::string refusedStart;
};

}  // namespace bv

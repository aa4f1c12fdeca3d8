#pragma once
// Milestones of a launch, for whoever measures start-up: with BRENVOLT_TRACE_STARTUP set in the
// environment each Mark writes "startup: <what> <ms> ms" to standard error, the time since the
// process started (as the kernel counts it, so the dynamic loader is included). Without it, Mark
// does nothing and costs a branch.
#include <string_view>

namespace bv::app {

class StartupTrace {
 public:
  static bool enabled();
  static void Mark(std::string_view what);
  // Milliseconds since the process started.
  static double SinceProcessStart();
};

}  // namespace bv::app

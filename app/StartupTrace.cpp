#include "app/StartupTrace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bv::app {
namespace {
double NowMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process's start on the monotonic clock: field 22 of /proc/self/stat counts clock ticks
// since boot. Where that cannot be read, the first call stands in for it.
double ProcessStartMs() {
  static const double start = [] {
    const double now = NowMs(CLOCK_MONOTONIC);
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return now;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name (field 2) may hold spaces and parentheses; the fields after its last ')'
    // are plain numbers.
    const char* p = std::strrchr(buf, ')');
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (!p) return now;
    const double ticks = std::strtod(p + 1, nullptr);
    const double sinceStart = NowMs(CLOCK_BOOTTIME) - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return now - sinceStart;
  }();
  return start;
}
}  // namespace

bool StartupTrace::enabled() {
  static const bool on = [] {
    const char* v = std::getenv("BRENVOLT_TRACE_STARTUP");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return on;
}

double StartupTrace::SinceProcessStart() { return NowMs(CLOCK_MONOTONIC) - ProcessStartMs(); }

void StartupTrace::Mark(std::string_view what) {
  if (!enabled()) return;
  std::fprintf(stderr, "startup: %.*s %.1f ms\n", static_cast<int>(what.size()), what.data(), SinceProcessStart());
}

}  // namespace bv::app

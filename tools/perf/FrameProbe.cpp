// Preloaded into a windowed program (LD_PRELOAD) to see what a frame costs it from the inside:
// heap allocations (malloc, calloc, realloc, aligned forms), presented frames (SDL_RenderPresent)
// and the time from the program's start to its first present.
// SIGUSR1 marks the start of the measured span and, sent again, its end; the summary goes to
// $FRAMEPROBE_OUT (or stderr) when the span ends or the program exits.
//
// It works on any SDL program, so the game and a peer are measured the same way. Nothing here may
// allocate: it runs inside malloc.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<uint64_t> gAllocs{0}, gBytes{0}, gFrames{0};
std::atomic<int64_t> gFirstPresentNs{-1};
uint64_t gMarkAllocs = 0, gMarkBytes = 0, gMarkFrames = 0;
int64_t gMarkNs = 0;
std::atomic<int> gMarks{0};
std::atomic<bool> gReported{false};

int64_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The process start, from /proc (boot-relative clock ticks), so the time to the first frame
// includes the dynamic loader and static constructors.
int64_t StartNs() {
  static int64_t start = [] {
    char buf[1024];
    FILE* f = fopen("/proc/self/stat", "r");
    if (!f) return Now();
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    const char* p = strrchr(buf, ')');
    // Field 22 (starttime); p points at the end of field 2.
    for (int field = 2; p && field < 22; ++field) p = strchr(p + 1, ' ');
    if (!p) return Now();
    long long ticks = strtoll(p + 1, nullptr, 10);
    timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const int64_t bootNs = static_cast<int64_t>(boot.tv_sec) * 1000000000 + boot.tv_nsec;
    const int64_t sinceStart = bootNs - ticks * (1000000000 / sysconf(_SC_CLK_TCK));
    return Now() - sinceStart;
  }();
  return start;
}

void Report() {
  if (gReported.exchange(true)) return;
  const uint64_t allocs = gAllocs - gMarkAllocs, bytes = gBytes - gMarkBytes, frames = gFrames - gMarkFrames;
  const double seconds = static_cast<double>(Now() - gMarkNs) / 1e9;
  char line[512];
  int n = snprintf(line, sizeof line,
                   "first_frame_ms=%.1f frames=%llu seconds=%.2f allocs=%llu allocs_per_frame=%.2f "
                   "alloc_MB_per_s=%.2f\n",
                   gFirstPresentNs >= 0 ? static_cast<double>(gFirstPresentNs - StartNs()) / 1e6 : -1.0,
                   static_cast<unsigned long long>(frames), seconds, static_cast<unsigned long long>(allocs),
                   frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0,
                   seconds > 0 ? static_cast<double>(bytes) / 1e6 / seconds : 0.0);
  const char* out = getenv("FRAMEPROBE_OUT");
  int fd = out ? open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644) : 2;
  if (fd >= 0) {
    if (write(fd, line, static_cast<size_t>(n)) < 0) {
    }
    if (fd != 2) close(fd);
  }
}

void OnSignal(int) {
  if (gMarks.fetch_add(1) == 0) {
    gMarkAllocs = gAllocs;
    gMarkBytes = gBytes;
    gMarkFrames = gFrames;
    gMarkNs = Now();
  } else {
    Report();
  }
}

__attribute__((constructor)) void Install() {
  StartNs();
  gMarkNs = Now();
  signal(SIGUSR1, OnSignal);
  atexit(Report);
}

void CountPresent() {
  int64_t none = -1;
  gFirstPresentNs.compare_exchange_strong(none, Now());
  ++gFrames;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  ++gAllocs;
  gBytes += n;
  return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
  ++gAllocs;
  gBytes += a * b;
  return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
  ++gAllocs;
  gBytes += n;
  return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
  ++gAllocs;
  gBytes += n;
  return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
  void* p = memalign(a, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

void SDL_RenderPresent(void* renderer) {
  static auto next = Next<void (*)(void*)>("SDL_RenderPresent");
  CountPresent();
  next(renderer);
}
}

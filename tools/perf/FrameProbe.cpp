// Preloaded into a windowed program (LD_PRELOAD) to see what a frame costs it from the inside:
// heap allocations (malloc, calloc, realloc, aligned forms), presented frames (SDL_RenderPresent)
// and the time from the program's start to its first present. Allocations are told apart by where
// they happen: inside SDL_RenderPresent, on the thread that presents (the frame) and on any
// other thread (audio, loaders), and those of the frame are also given per second of the span,
// so that a one-off (a panel shown, a first sweep) shows from a steady cost.
// SIGUSR1 marks the start of the measured span and, sent again, its end; the summary goes to
// $FRAMEPROBE_OUT (or stderr) when the span ends or the program exits.
//
// It works on any SDL program, so the game and a peer are measured the same way. Nothing here may
// allocate: it runs inside malloc.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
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
std::atomic<uint64_t> gAllocs{0}, gBytes{0}, gFrames{0}, gPresentAllocs{0}, gOtherAllocs{0};
uint64_t gMarkPresent = 0, gMarkOther = 0;
// The thread that presented last; allocations elsewhere are another thread's.
std::atomic<pthread_t> gPresenter{0};
std::atomic<bool> gHavePresenter{false};
__attribute__((tls_model("initial-exec"))) thread_local bool tInPresent = false;
// The frame thread's allocations outside the present, per second of the measured span.
constexpr int kSeconds = 64;
std::atomic<uint64_t> gPerSecond[kSeconds];
std::atomic<bool> gMeasuring{false};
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
  gMeasuring = false;
  const uint64_t allocs = gAllocs - gMarkAllocs, bytes = gBytes - gMarkBytes, frames = gFrames - gMarkFrames;
  const uint64_t present = gPresentAllocs - gMarkPresent, other = gOtherAllocs - gMarkOther;
  const double seconds = static_cast<double>(Now() - gMarkNs) / 1e9;
  auto perFrame = [frames](uint64_t n) { return frames ? static_cast<double>(n) / static_cast<double>(frames) : 0.0; };
  char line[1536];
  int n = snprintf(line, sizeof line,
                   "first_frame_ms=%.1f frames=%llu seconds=%.2f allocs=%llu allocs_per_frame=%.2f "
                   "alloc_MB_per_s=%.2f present_per_frame=%.2f frame_per_frame=%.2f other_threads_per_frame=%.2f "
                   "frame_allocs_per_second=",
                   gFirstPresentNs >= 0 ? static_cast<double>(gFirstPresentNs - StartNs()) / 1e6 : -1.0,
                   static_cast<unsigned long long>(frames), seconds, static_cast<unsigned long long>(allocs),
                   perFrame(allocs), seconds > 0 ? static_cast<double>(bytes) / 1e6 / seconds : 0.0, perFrame(present),
                   perFrame(allocs - present - other), perFrame(other));
  for (int s = 0; s < kSeconds && s < static_cast<int>(seconds + 0.999) && n < static_cast<int>(sizeof line) - 24; ++s)
    n += snprintf(line + n, sizeof line - static_cast<size_t>(n), "%s%llu", s ? "," : "",
                  static_cast<unsigned long long>(gPerSecond[s].load()));
  n += snprintf(line + n, sizeof line - static_cast<size_t>(n), "\n");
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
    gMarkPresent = gPresentAllocs;
    gMarkOther = gOtherAllocs;
    gMarkNs = Now();
    gMeasuring = true;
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

void CountAlloc(size_t n) {
  ++gAllocs;
  gBytes += n;
  if (tInPresent) {
    ++gPresentAllocs;
  } else if (gHavePresenter && !pthread_equal(gPresenter.load(), pthread_self())) {
    ++gOtherAllocs;
  } else if (gMeasuring) {
    const int64_t s = (Now() - gMarkNs) / 1000000000;
    if (s >= 0 && s < kSeconds) ++gPerSecond[s];
  }
}

void CountPresent() {
  // The latest: a program may show its first frame from another thread than its loop's.
  if (!gHavePresenter || !pthread_equal(gPresenter.load(), pthread_self())) {
    gPresenter = pthread_self();
    gHavePresenter = true;
  }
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
  CountAlloc(n);
  return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
  CountAlloc(a * b);
  return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
  CountAlloc(n);
  return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
  CountAlloc(n);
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
  tInPresent = true;
  next(renderer);
  tInPresent = false;
}
}

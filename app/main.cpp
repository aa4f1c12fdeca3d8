#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) would kill the game at the first save; ignored, the write fails
  // and takes the store's could-not-save path, and the player is told.
  std::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
  // Rasters and prepared copies are large buffers that come and go. glibc raises its mmap
  // threshold each time such a buffer is freed, after which they come from the heap and stay
  // resident; a fixed threshold hands them back to the system when freed, and two arenas keep
  // the loader thread from holding a heap of its own.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  bv::app::ParseResult parsed = bv::app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "brenvolt: " << parsed.error << "\n";
    return 2;
  }
  if (parsed.options.showHelp) {
    std::cout << bv::app::UsageText();
    return 0;
  }
  if (parsed.options.showVersion) {
    std::cout << "brenvolt " << BRENVOLT_VERSION << "\n";
    return 0;
  }
  bv::app::Application app(parsed.options, argc > 0 ? argv[0] : "brenvolt");
  return app.Run();
}

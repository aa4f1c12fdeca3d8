// The save folder as a player's disk may leave it: libFuzzer's bytes are prefs.sqlite, or split
// between it and a journal SQLite would replay. The store is opened, read, written and closed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// One folder for the whole run, emptied before each input and removed at exit.
struct Folder {
  std::filesystem::path path;
  Folder() {
    // On /dev/shm when it is there: every input is a few file writes and SQLite's syncs.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    path = base / ("brenvolt-fuzz-store-" + std::to_string(::getpid()));
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder scratch;
  const std::filesystem::path& folder = scratch.path;
  std::error_code ec;
  // Only these names ever appear, since each input starts from an empty folder.
  for (const char* name :
       {"prefs.sqlite", "prefs.sqlite-journal", "prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite.corrupt-1",
        "prefs.sqlite.corrupt-1-journal", "prefs.sqlite.corrupt-1-wal", "prefs.sqlite.corrupt-1-shm"})
    std::filesystem::remove(folder / name, ec);
  std::filesystem::create_directories(folder, ec);

  // First byte: 0 the whole rest is the file; 1 or 2 the rest is split at its middle into the
  // file and its rollback journal or write-ahead log.
  std::string_view bytes = bv::fuzz::Text(data, size);
  const int layout = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front()) % 3;
  if (!bytes.empty()) bytes.remove_prefix(1);
  const auto file = folder / bv::KeyValueStore::FileName;
  if (layout == 0) {
    Write(file, bytes);
  } else {
    Write(file, bytes.substr(0, bytes.size() / 2));
    Write(folder / (std::string(bv::KeyValueStore::FileName) + (layout == 1 ? "-journal" : "-wal")),
          bytes.substr(bytes.size() / 2));
  }

  bv::Log log;
  auto store = bv::KeyValueStore::Open(folder, log);
  const int coins = store->GetInt("Coins", 0);
  store->SetInt("Coins", coins == 0 ? 1 : coins - 1);
  (void)store->All();
  return 0;
}

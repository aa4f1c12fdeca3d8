#pragma once
// The persistent integer store: text keys, 32-bit signed values, absent keys read as the default
// the caller passes. All progress of the game lives here.
//
// Open() never fails. It uses <saveDir>/prefs.sqlite; a file that is not a usable prefs database
// is renamed to prefs.sqlite.corrupt-<n> (kept, never deleted) and a fresh one is started; when no
// file can be used at all the store keeps its values in memory and says in the log that progress
// will not be saved. A file it may not read or write, or cannot write to (a full disk, a file-size
// limit), is never taken for a damaged one: it is left as it is. Every SetInt is committed to the
// file before it returns; if a write fails (file locked by another process, disk full) the value
// is kept in memory, the log says so, and the first write that works again saves everything.
//
// Values are mirrored in memory, so reads touch no file and allocate nothing. Values in the file
// that are not 32-bit integers are ignored (they read as the default) and left in the file until
// that key is written again.
//
// The game reaches the store as a service of its world: the app opens one at start-up and
// provides it (world.Provide(store)); game code asks world.Service<KeyValueStore>(), which is null
// when none is provided (game/flow/Preferences then reads the defaults and drops the writes).
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv {

class Log;
class SqliteDatabase;

class KeyValueStore {
 public:
  static constexpr std::string_view FileName = "prefs.sqlite";
  // Beside it: the advisory lock (flock) one process at a time holds on the folder, and how long
  // Open waits for another process to let go of it.
  static constexpr std::string_view LockName = "prefs.lock";
  static constexpr int kLockWaitMs = 1000;

  // Creates saveDir when missing. The log must outlive the store.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& saveDir, Log& log);
  // Nothing is written anywhere; for tests and tools.
  static std::unique_ptr<KeyValueStore> InMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  // Every key with its value, sorted by key (byte order), for the run report.
  std::vector<std::pair<std::string, int>> All() const;

  // True while writes go to a file (one may still fail for a while, see above). False for
  // InMemory() and after a fallback to memory.
  bool IsPersistent() const { return database_ != nullptr; }
  // <saveDir>/prefs.sqlite for an opened store, even after a fallback to memory; empty otherwise.
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  KeyValueStore() = default;

  void OpenFile(const std::filesystem::path& saveDir);
  bool MoveAside(const std::string& reason);
  enum class FolderLock { Held, InUse, Failed };
  FolderLock LockFolder(const std::filesystem::path& saveDir);
  void FallBackToMemory(const std::string& reason);

  Log* log_ = nullptr;
  std::filesystem::path file_;
  std::unique_ptr<SqliteDatabase> database_;
  std::map<std::string, int, std::less<>> values_;
  bool unsaved_ = false;  // Some value in values_ did not reach the file.
  int lockFd_ = -1;       // holds the save folder's advisory lock while the store lives
};

}  // namespace bv

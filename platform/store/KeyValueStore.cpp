#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/backend/SqliteDatabase.h"

namespace bv {

namespace {

// Files SQLite may keep next to the database. A leftover journal would be replayed into the fresh
// database, so it goes aside together with the file it belongs to.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
  database_.reset();  // the file first, then the folder's lock
  if (lockFd_ >= 0) ::close(lockFd_);
}

KeyValueStore::FolderLock KeyValueStore::LockFolder(const std::filesystem::path& saveDir) {
  const std::filesystem::path lockFile = saveDir / LockName;
  lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    FallBackToMemory(std::string("cannot open its lock file ") + lockFile.string() + ": " + std::strerror(errno));
    return FolderLock::Failed;
  }
  // A copy of the game that is just closing lets go within moments; one that is playing does not.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  bool said = false;
  while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      FallBackToMemory(std::string("cannot lock the save folder: ") + std::strerror(errno));
      return FolderLock::Failed;
    }
    if (!said)
      log_->Info("Store: the save folder " + saveDir.string() +
                 " is in use by another copy of the game; waiting up to " + std::to_string(kLockWaitMs) + " ms for it");
    said = true;
    if (std::chrono::steady_clock::now() >= giveUp) {
      ::close(lockFd_);
      lockFd_ = -1;
      return FolderLock::InUse;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return FolderLock::Held;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return std::unique_ptr<KeyValueStore>(new KeyValueStore()); }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& saveDir, Log& log) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->log_ = &log;
  store->file_ = saveDir / FileName;
  store->OpenFile(saveDir);
  return store;
}

void KeyValueStore::OpenFile(const std::filesystem::path& saveDir) {
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  if (ec) {
    FallBackToMemory("cannot create the folder: " + ec.message());
    return;
  }
  // One process at a time: two games banking coins into one file would each overwrite the other's
  // totals without a word.
  const FolderLock lock = LockFolder(saveDir);
  if (lock == FolderLock::Failed) return;
  // A file we may not read is left exactly as it is: it may be fine for its owner. One we may
  // only read opens read-only below, so the player still sees their progress.
  const bool existed = Exists(file_);
  if (existed && ::faccessat(AT_FDCWD, file_.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES) {
    FallBackToMemory("permission denied; the file is left as it is");
    return;
  }

  auto opened = SqliteDatabase::Open(file_);
  // Never move aside a file another copy of the game has open, nor one this open made: a file
  // that was not there holds no progress, and whatever failed in it (a file-size limit) is no
  // fault of its contents.
  if (opened.status == SqliteDatabase::OpenStatus::Corrupt && lock == FolderLock::Held && existed) {
    if (!MoveAside(opened.error)) return;
    opened = SqliteDatabase::Open(file_);
  }

  switch (opened.status) {
    case SqliteDatabase::OpenStatus::Ok:
      database_ = std::move(opened.database);
      if (opened.migrated)
        log_->Warning("Store: the prefs table of " + file_.string() +
                      " had other column types; rebuilt it with its values kept");
      break;
    case SqliteDatabase::OpenStatus::ReadOnly:
      FallBackToMemory(opened.error);
      break;
    case SqliteDatabase::OpenStatus::Corrupt:
    case SqliteDatabase::OpenStatus::Unavailable:
      FallBackToMemory(opened.error);
      return;
  }

  // In use by another copy: this one shows the stored progress but never writes over it.
  if (lock == FolderLock::InUse)
    FallBackToMemory("the save folder " + saveDir.string() +
                     " is in use by another copy of the game; this one plays without saving");

  for (const auto& row : opened.rows) {
    if (row.isInteger && row.value >= std::numeric_limits<std::int32_t>::min() &&
        row.value <= std::numeric_limits<std::int32_t>::max()) {
      values_.insert_or_assign(row.key, static_cast<int>(row.value));
    } else {
      log_->Warning("Store: \"" + row.key + "\" in " + file_.string() +
                    " does not hold a 32-bit integer; it reads as the default until written again");
    }
  }
}

bool KeyValueStore::MoveAside(const std::string& reason) {
  std::filesystem::path aside;
  for (int n = 1; n <= 10000; ++n) {
    auto candidate = WithSuffix(file_, ".corrupt-" + std::to_string(n));
    bool taken = Exists(candidate);
    for (const char* sidecar : kSidecars) taken = taken || Exists(WithSuffix(candidate, sidecar));
    if (!taken) {
      aside = std::move(candidate);
      break;
    }
  }

  std::error_code ec;
  if (aside.empty()) {
    ec = std::make_error_code(std::errc::file_exists);
  } else {
    std::filesystem::rename(file_, aside, ec);
  }
  if (ec) {
    FallBackToMemory("it is not a usable prefs database (" + reason +
                     ") and could not be moved aside: " + ec.message());
    return false;
  }
  for (const char* sidecar : kSidecars) {
    auto from = WithSuffix(file_, sidecar);
    if (!Exists(from)) continue;
    std::error_code sidecarEc;
    std::filesystem::rename(from, WithSuffix(aside, sidecar), sidecarEc);
    if (sidecarEc) {
      FallBackToMemory("cannot move " + from.string() + " aside: " + sidecarEc.message());
      return false;
    }
  }
  log_->Warning("Store: " + file_.string() + " is not a usable prefs database (" + reason + "); moved it to " +
                aside.string() + " and started with defaults");
  return true;
}

void KeyValueStore::FallBackToMemory(const std::string& reason) {
  database_.reset();
  log_->Warning("Store: cannot use " + file_.string() + " (" + reason + "); progress will not be saved");
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (!database_) return;

  std::string error;
  if (!database_->Write(key, value, error)) {
    // Kept in memory; a lock or a full disk may pass, so later writes keep trying.
    if (!unsaved_)
      log_->Warning("Store: could not save \"" + std::string(key) + "\" to " + file_.string() + " (" + error +
                    "); progress will not be saved until writing works again");
    unsaved_ = true;
    return;
  }
  if (unsaved_) {
    for (const auto& [storedKey, storedValue] : values_)
      if (!database_->Write(storedKey, storedValue, error)) return;
    unsaved_ = false;
    log_->Info("Store: saving to " + file_.string() + " works again");
  }
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::pair<std::string, int>> KeyValueStore::All() const { return {values_.begin(), values_.end()}; }

}  // namespace bv

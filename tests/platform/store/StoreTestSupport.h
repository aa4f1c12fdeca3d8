#pragma once
// Helpers for tests that look at prefs.sqlite behind the store's back.
#include <grp.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bv::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("bv-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every row as SQLite holds it: key text and the 64-bit integer value.
inline std::vector<std::pair<std::string, std::int64_t>> RawRows(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::int64_t>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))),
                          sqlite3_column_int64(stmt, 1));
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// Runs SQL on a database file; returns false with SQLite's message on failure.
inline bool RawExec(const std::filesystem::path& file, const std::string& sql, std::string* error = nullptr) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
  char* message = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (!ok && error) *error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

// What a forked child wrote back. Some faults only show under another user's permissions or a
// process limit (setrlimit), which this process must not take on for the tests after it.
struct ChildRun {
  bool ran = false;     // body ran and the child exited 0
  std::string output;   // what body returned (or why the child failed)
  std::string skipped;  // why prepare could not set the child up
};

// Runs prepare, then body, in a forked child. A non-empty string from prepare is why the child
// cannot be set up; body's string is the child's answer. Use only from a single-threaded test.
inline ChildRun RunInChild(const std::function<std::string()>& prepare, const std::function<std::string()>& body) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.output = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string why = prepare();
    const std::string answer = why.empty() ? body() : why;
    for (size_t done = 0; done < answer.size();) {
      const ssize_t n = ::write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(why.empty() ? 0 : 77);
  }
  ::close(fds[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
    run.output = std::string("fork: ") + std::strerror(errno);
    return run;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    run.skipped = answer;
  } else {
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.output = run.ran ? answer : answer + "\n(child ended with status " + std::to_string(status) + ")";
  }
  return run;
}

// For a child: permission bits bite only below root, so root becomes the user nobody (65534).
inline std::string BecomeUnprivileged() {
  if (::geteuid() != 0) return "";
  constexpr uid_t kNobody = 65534;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
      ::setresuid(kNobody, kNobody, kNobody) != 0)
    return std::string("running as root without the right to become another user: ") + std::strerror(errno);
  return "";
}

// For a child: files may not grow past `bytes` (ulimit -f). SIGXFSZ is ignored as the app does,
// so a write past the limit fails instead of killing the child.
inline std::function<std::string()> LimitFileSize(rlim_t bytes) {
  return [bytes]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("getrlimit: ") + std::strerror(errno);
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit: ") + std::strerror(errno);
    return "";
  };
}

}  // namespace bv::test

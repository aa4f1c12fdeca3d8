#pragma once
// The SQLite side of KeyValueStore: one file holding one table,
//   prefs(key TEXT PRIMARY KEY, value INTEGER).
// Only SqliteDatabase.cpp sees sqlite3.h. KeyValueStore decides what to do when opening or
// writing fails (move the file aside, fall back to memory); game code never uses this class.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv {

class SqliteDatabase {
 public:
  enum class OpenStatus {
    Ok,
    ReadOnly,     // Rows were read, but nothing can be written to the file.
    Corrupt,      // Not a database, damaged, or not our schema: the file should be moved aside.
    Unavailable,  // Could not be opened for other reasons (missing folder, locked, out of memory).
  };

  struct Row {
    std::string key;
    std::int64_t value = 0;
    bool isInteger = false;  // False when the stored value is text, a real, a blob or null.
  };

  struct OpenResult {
    OpenStatus status = OpenStatus::Unavailable;
    std::unique_ptr<SqliteDatabase> database;  // Set only for Ok.
    std::vector<Row> rows;                     // Sorted by key; filled for Ok and ReadOnly.
    std::string error;                         // Why, for anything but Ok.
    bool migrated = false;                     // the table had our columns with other types and was rebuilt
  };

  static OpenResult Open(const std::filesystem::path& file);

  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Inserts or replaces one row and commits it. On failure returns false with the reason.
  bool Write(std::string_view key, std::int32_t value, std::string& error);

 private:
  struct Handles;
  explicit SqliteDatabase(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace bv

#include "platform/store/backend/SqliteDatabase.h"

#include <sqlite3.h>

#include <cstring>
#include <system_error>

namespace bv {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs ORDER BY key";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Codes that mean "this file is not a usable prefs database" rather than "we cannot get at it
// right now". Only the former may move a file aside; a locked or out-of-memory open must not.
bool MeansBadFile(int code, bool fileExisted) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
      return true;
    case SQLITE_IOERR:
      // Only a read can show a damaged file. A write, sync or lock that fails (a file-size limit,
      // a full quota, a failing disk) says nothing about what the file holds: a brand-new file
      // under `ulimit -f 0` is not corrupt, it just cannot be saved.
      return code == SQLITE_IOERR || code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ ||
             code == SQLITE_IOERR_CORRUPTFS;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      // An existing file SQLite cannot open (a folder in its place); a missing one is the folder's
      // fault. Files we lack the permissions for are turned away before SQLite sees them.
      return fileExisted;
    default:
      return false;
  }
}

}  // namespace

struct SqliteDatabase::Handles {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;

  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
  }

  // SQLite's words, and the system's for a failed read or write ("disk I/O error: File too large").
  std::string Message(int code) const {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string message = text ? text : sqlite3_errstr(code);
    const int system = db && (code & 0xff) == SQLITE_IOERR ? sqlite3_system_errno(db) : 0;
    if (system != 0) message += std::string(": ") + std::strerror(system);
    return message;
  }
};

namespace {

// Finalizes on every path out of the loading code.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

// True when the table has exactly our two columns with `key` as its primary key, of our types
// (typesOk false when only the types differ: a layout that can be migrated with its values). A view or a table
// of someone else's making fails this, and so does the empty result of a missing table.
bool HasOurSchema(sqlite3* db, bool& tableMissing, bool& typesOk, int& code) {
  Statement info;
  code = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
  if (code != SQLITE_OK) return false;
  int columns = 0;
  bool keyOk = false;
  bool valueOk = false;
  typesOk = true;
  while ((code = sqlite3_step(info.stmt)) == SQLITE_ROW) {
    ++columns;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
    std::string_view column = name ? name : "";
    const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 2));
    std::string_view type = declared ? declared : "";
    if ((column == "key" && type != "TEXT") || (column == "value" && type != "INTEGER")) typesOk = false;
    int pk = sqlite3_column_int(info.stmt, 5);
    if (column == "key" && pk == 1) keyOk = true;
    if (column == "value" && pk == 0) valueOk = true;
  }
  if (code != SQLITE_DONE) return false;
  code = SQLITE_OK;
  tableMissing = columns == 0;
  return columns == 2 && keyOk && valueOk;
}

}  // namespace

SqliteDatabase::SqliteDatabase(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

SqliteDatabase::~SqliteDatabase() = default;

SqliteDatabase::OpenResult SqliteDatabase::Open(const std::filesystem::path& file) {
  OpenResult result;
  std::error_code ec;
  const bool fileExisted = std::filesystem::exists(std::filesystem::symlink_status(file, ec));

  auto handles = std::make_unique<Handles>();
  auto fail = [&](int code, std::string error) {
    result.status = MeansBadFile(code, fileExisted) ? OpenStatus::Corrupt : OpenStatus::Unavailable;
    result.error = std::move(error);
    result.rows.clear();
    return std::move(result);
  };

  // Extended result codes tell a failed read (a damaged file) from a failed write (a limit).
  int code = sqlite3_open_v2(file.c_str(), &handles->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
  if (code != SQLITE_OK) return fail(code, handles->Message(code));
  // Another process may hold the file for a moment (a backup, the copy of the game before this one
  // closing): the open waits that out rather than going on without saving.
  sqlite3_busy_timeout(handles->db, 3000);

  // The header is only read on the first statement; a file of garbage fails here.
  {
    Statement check;
    code = sqlite3_prepare_v2(handles->db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check.stmt);
    if (code != SQLITE_ROW) return fail(code, handles->Message(code));
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (!verdict || std::string_view(verdict) != "ok")
      return fail(SQLITE_CORRUPT, std::string("integrity check failed: ") + (verdict ? verdict : "?"));
  }

  const bool readOnly = sqlite3_db_readonly(handles->db, "main") == 1;
  bool tableMissing = false;
  bool typesOk = true;
  if (HasOurSchema(handles->db, tableMissing, typesOk, code) && !typesOk && !readOnly) {
    // Our columns with other types (value TEXT reads every value back as text: progress would
    // reset). Rebuilt with our layout, keeping each value that is a whole number.
    code = sqlite3_exec(handles->db,
                        "BEGIN IMMEDIATE;"
                        "ALTER TABLE prefs RENAME TO prefs_old;"
                        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                        "INSERT OR REPLACE INTO prefs (key, value) SELECT CAST(key AS TEXT), CAST(value AS INTEGER) "
                        "FROM prefs_old WHERE key IS NOT NULL AND (typeof(value) = 'integer' OR "
                        "(typeof(value) IN ('text', 'real') AND CAST(CAST(value AS INTEGER) AS TEXT) = "
                        "CAST(value AS TEXT)));"
                        "DROP TABLE prefs_old;"
                        "COMMIT;",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
      std::string message = handles->Message(code);
      sqlite3_exec(handles->db, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(SQLITE_BUSY, "cannot bring the prefs table to its layout: " + message);
    }
    result.migrated = true;
  } else if (!typesOk && readOnly) {
    result.status = OpenStatus::ReadOnly;
    result.error = "the file is read-only";
    return result;
  } else if (!HasOurSchema(handles->db, tableMissing, typesOk, code)) {
    if (code != SQLITE_OK) return fail(code, handles->Message(code));
    if (!tableMissing) return fail(SQLITE_SCHEMA, "the prefs table has an unexpected layout");
    if (readOnly) {
      result.status = OpenStatus::ReadOnly;
      result.error = "the file is read-only";
      return result;
    }
    code = sqlite3_exec(handles->db, kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code, handles->Message(code));
  }

  {
    Statement select;
    code = sqlite3_prepare_v2(handles->db, kSelectAll, -1, &select.stmt, nullptr);
    if (code != SQLITE_OK) return fail(code, handles->Message(code));
    while ((code = sqlite3_step(select.stmt)) == SQLITE_ROW) {
      if (sqlite3_column_type(select.stmt, 0) == SQLITE_NULL) continue;
      Row row;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
      row.key.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
      row.isInteger = sqlite3_column_type(select.stmt, 1) == SQLITE_INTEGER;
      if (row.isInteger) row.value = sqlite3_column_int64(select.stmt, 1);
      result.rows.push_back(std::move(row));
    }
    if (code != SQLITE_DONE) return fail(code, handles->Message(code));
  }

  if (readOnly) {
    result.status = OpenStatus::ReadOnly;
    result.error = "the file is read-only";
    return result;
  }

  // Writes during play wait less: the main thread is waiting on them.
  sqlite3_busy_timeout(handles->db, 500);
  code = sqlite3_prepare_v3(handles->db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &handles->upsert, nullptr);
  if (code != SQLITE_OK) return fail(code, handles->Message(code));

  result.status = OpenStatus::Ok;
  result.database.reset(new SqliteDatabase(std::move(handles)));
  return result;
}

bool SqliteDatabase::Write(std::string_view key, std::int32_t value, std::string& error) {
  sqlite3_stmt* stmt = handles_->upsert;
  sqlite3_reset(stmt);
  // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
  const char* keyText = key.empty() ? "" : key.data();
  int code = sqlite3_bind_text(stmt, 1, keyText, static_cast<int>(key.size()), SQLITE_STATIC);
  if (code == SQLITE_OK) code = sqlite3_bind_int(stmt, 2, value);
  if (code == SQLITE_OK) code = sqlite3_step(stmt);
  const bool ok = code == SQLITE_DONE;
  if (!ok) error = handles_->Message(code);
  // The key is bound without a copy; drop it before the caller's buffer goes away.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return ok;
}

}  // namespace bv

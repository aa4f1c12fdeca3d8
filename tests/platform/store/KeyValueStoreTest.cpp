#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Saturating.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace bv {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

bool AnyLineHas(const LogCapture& capture, std::string_view text) {
  for (const auto& line : capture.Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::Open(dir.Path(), log); }
  std::filesystem::path File() const { return dir.Path() / "prefs.sqlite"; }

  test::TempDir dir;
  Log log;
  LogCapture capture{log};
};

TEST_F(KeyValueStoreTest, AbsentKeysReadTheCallersDefault) {
  auto memory = KeyValueStore::InMemory();
  auto file = Open();
  for (KeyValueStore* store : {memory.get(), file.get()}) {
    EXPECT_EQ(store->GetInt("Coins", 0), 0);
    EXPECT_EQ(store->GetInt("Coins", -7), -7);
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_TRUE(store->All().empty());
  }
  EXPECT_TRUE(file->IsPersistent());
  EXPECT_FALSE(memory->IsPersistent());
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(KeyValueStoreTest, ValuesAndKeyTextsSurviveReopenExactly) {
  // Keys go in as bound parameters, so quotes and SQL in a key are just text.
  const std::vector<std::pair<std::string, int>> written = {
      {"", 5}, {"Coins", kMax}, {"Level", kMin}, {"MusicState", 0}, {"neg", -1}, {"x'); DROP TABLE prefs; --", 42},
  };
  {
    auto store = Open();
    store->SetInt("Coins", 1);  // overwritten below
    for (const auto& [key, value] : written) store->SetInt(key, value);
    EXPECT_EQ(store->GetInt("Coins", 0), kMax);
  }
  std::vector<std::pair<std::string, std::int64_t>> expectedRaw(written.begin(), written.end());
  EXPECT_EQ(test::RawRows(File()), expectedRaw);

  auto reopened = Open();
  EXPECT_EQ(reopened->All(), written);  // sorted by key
  for (const auto& [key, value] : written) {
    EXPECT_TRUE(reopened->HasKey(key)) << key;
    EXPECT_EQ(reopened->GetInt(key, 99), value) << key;
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(KeyValueStoreTest, EveryWriteIsInTheFileBeforeTheNextCall) {
  auto store = Open();
  store->SetInt("Coins", 30);
  EXPECT_EQ(test::RawRows(File()), (std::vector<std::pair<std::string, std::int64_t>>{{"Coins", 30}}));
}

TEST_F(KeyValueStoreTest, ValuesThatAreNotThirtyTwoBitIntegersReadAsTheDefault) {
  ASSERT_TRUE(test::RawExec(File(),
                            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                            "INSERT INTO prefs VALUES ('big', 2147483648), ('small', -2147483649),"
                            " ('text', 'abc'), ('real', 2.5), ('ok', -2147483648);"));
  auto store = Open();
  for (const char* key : {"big", "small", "text", "real"}) {
    EXPECT_EQ(store->GetInt(key, 3), 3) << key;
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  EXPECT_EQ(store->GetInt("ok", 3), kMin);
  EXPECT_EQ(store->All(), (std::vector<std::pair<std::string, int>>{{"ok", kMin}}));
  EXPECT_TRUE(AnyLineHas(capture, "\"big\""));
  EXPECT_TRUE(store->IsPersistent());

  // Left alone in the file until the key is written again.
  store->SetInt("big", 8);
  auto raw = test::RawRows(File());
  EXPECT_EQ(raw.front(), (std::pair<std::string, std::int64_t>{"big", 8}));
  EXPECT_EQ(raw.size(), 5u);
}

struct BadFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsFresh) {
  const BadFile cases[] = {
      {"garbage bytes", [](const auto& f) { WriteBytes(f, std::string(3000, '\x5a') + "not sqlite"); }},
      {"truncated header", [](const auto& f) { WriteBytes(f, "SQLite format 3"); }},
      {"wrong schema", [](const auto& f) { test::RawExec(f, "CREATE TABLE prefs (name TEXT, amount REAL);"); }},
      {"key not unique", [](const auto& f) { test::RawExec(f, "CREATE TABLE prefs (key TEXT, value INTEGER);"); }},
      {"a folder", [](const auto& f) { std::filesystem::create_directories(f / "inside"); }},
  };
  int n = 0;
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.name);
    bad.make(File());
    const bool isFolder = std::filesystem::is_directory(File());
    const std::string before = isFolder ? "" : ReadBytes(File());

    auto store = Open();
    const auto aside = dir.Path() / ("prefs.sqlite.corrupt-" + std::to_string(++n));
    ASSERT_TRUE(std::filesystem::exists(aside));
    if (!isFolder) {
      EXPECT_EQ(ReadBytes(aside), before);  // kept byte for byte
    }
    EXPECT_TRUE(AnyLineHas(capture, "moved it to " + aside.string()));

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Coins", 0), 0);
    store->SetInt("Coins", 10);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Coins", 0), 10);
    std::filesystem::remove(File());
  }
}

TEST_F(KeyValueStoreTest, LeftoverJournalGoesAsideWithItsFile) {
  // SQLite cannot even open a folder, so it never looks at the journal; a fresh database must not
  // inherit it.
  std::filesystem::create_directories(File());
  WriteBytes(dir.Path() / "prefs.sqlite-journal", "old journal");
  auto store = Open();
  EXPECT_EQ(ReadBytes(dir.Path() / "prefs.sqlite.corrupt-1-journal"), "old journal");
  store->SetInt("Coins", 4);
  EXPECT_EQ(Open()->GetInt("Coins", 0), 4);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAnEmptyDatabaseNotACorruptOne) {
  WriteBytes(File(), "");
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.sqlite.corrupt-1"));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(KeyValueStoreTest, UnusableFolderKeepsValuesInMemoryAndSaysSo) {
  // A regular file where a folder must go; fails even for root, unlike permission bits.
  WriteBytes(dir.Path() / "blocker", "x");
  auto store = KeyValueStore::Open(dir.Path() / "blocker" / "save", log);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(AnyLineHas(capture, "progress will not be saved"));
  EXPECT_EQ(store->GetInt("Coins", 0), 0);
  store->SetInt("Coins", 25);
  EXPECT_EQ(store->GetInt("Coins", 0), 25);
  EXPECT_EQ(ReadBytes(dir.Path() / "blocker"), "x");
}

// What a store opened in a forked child saw: "persistent=<0|1> coins=<n>", then its log lines.
std::string OpenAndBank(const std::filesystem::path& saveDir) {
  Log log;
  LogCapture lines(log);
  auto store = KeyValueStore::Open(saveDir, log);
  std::string seen = "persistent=" + std::to_string(store->IsPersistent() ? 1 : 0) +
                     " coins=" + std::to_string(store->GetInt("Coins", 0)) + "\n";
  store->SetInt("Coins", store->GetInt("Coins", 0) + 5);
  for (const auto& line : lines.Lines()) seen += line + "\n";
  return seen;
}

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& saveDir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(saveDir))
    if (entry.path().filename().string().find(".corrupt") != std::string::npos) found.push_back(entry.path());
  return found;
}

// An intact prefs.sqlite its player could not read was taken for a damaged one, renamed to
// .corrupt-1, and the player started from nothing. Checked as another user: root reads any file.
TEST_F(KeyValueStoreTest, AFileWithoutPermissionsIsLeftAsItIs) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    fs::perms perms;
    const char* seen;  // a file that can be read still shows its progress
    const char* says;
  } cases[] = {
      {"unreadable", fs::perms::none, "persistent=0 coins=0", "permission denied; the file is left as it is"},
      {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "persistent=0 coins=9",
       "the file is read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path save = dir.Path() / c.name;
    KeyValueStore::Open(save, log)->SetInt("Coins", 9);
    // The other user needs the folder and its lock, not the file.
    fs::remove(save / "prefs.lock");
    fs::permissions(save, fs::perms::all);
    const fs::path file = save / "prefs.sqlite";
    const std::string before = ReadBytes(file);
    fs::permissions(file, c.perms);

    const test::ChildRun run = test::RunInChild(test::BecomeUnprivileged, [&] { return OpenAndBank(save); });
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    ASSERT_TRUE(run.ran) << run.output;
    EXPECT_EQ(run.output.rfind(c.seen, 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("progress will not be saved"), std::string::npos) << run.output;
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(MovedAside(save).empty());
  }
}

// Under `ulimit -f 0` a brand-new save file failed its first write, was called corrupt and
// renamed to .corrupt-1. A limit only stops saving; it never says anything about the file.
TEST_F(KeyValueStoreTest, AFileSizeLimitTakesTheCouldNotSavePathAndRenamesNothing) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* seen;
    const char* says;
  } cases[] = {
      {"fresh folder", [](const fs::path&) {}, "persistent=0 coins=0", "progress will not be saved"},
      {"empty file", [](const fs::path& save) { WriteBytes(save / "prefs.sqlite", ""); }, "persistent=0 coins=0",
       "progress will not be saved"},
      {"saved progress", [this](const fs::path& save) { KeyValueStore::Open(save, log)->SetInt("Coins", 9); },
       "persistent=1 coins=9", "could not save \"Coins\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path save = dir.Path() / c.name;
    fs::create_directories(save);
    c.make(save);
    const bool hadFile = fs::exists(save / "prefs.sqlite");
    const std::string before = hadFile ? ReadBytes(save / "prefs.sqlite") : "";

    const test::ChildRun run = test::RunInChild(test::LimitFileSize(0), [&] { return OpenAndBank(save); });
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    ASSERT_TRUE(run.ran) << run.output;
    EXPECT_EQ(run.output.rfind(c.seen, 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not a usable prefs database"), std::string::npos) << run.output;
    EXPECT_TRUE(MovedAside(save).empty());
    if (hadFile) {
      EXPECT_EQ(ReadBytes(save / "prefs.sqlite"), before);
    }
  }
}

TEST_F(KeyValueStoreTest, WritesMissedWhileTheFileIsLockedAreSavedLater) {
  auto store = Open();
  store->SetInt("Coins", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("Coins", 2);  // waits out the busy timeout, then gives up
  EXPECT_EQ(store->GetInt("Coins", 0), 2);
  EXPECT_TRUE(AnyLineHas(capture, "could not save \"Coins\""));

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->SetInt("Level", 3);
  EXPECT_EQ(test::RawRows(File()), (std::vector<std::pair<std::string, std::int64_t>>{{"Coins", 2}, {"Level", 3}}));
  EXPECT_TRUE(AnyLineHas(capture, "works again"));
}

// Two games on one folder each banked 580 coins over the same starting total, and the file kept
// only the last one's sum. Now the second says the folder is in use, shows the stored progress
// and writes nothing, so no banked coin disappears unannounced.
TEST_F(KeyValueStoreTest, ASecondStoreOnTheSameFolderSaysItIsInUseAndNeverWritesOverTheFirst) {
  Open()->SetInt("Coins", 1000);
  auto first = Open();
  auto second = Open();
  EXPECT_TRUE(first->IsPersistent());
  EXPECT_FALSE(second->IsPersistent());
  EXPECT_TRUE(AnyLineHas(capture, "is in use by another copy of the game; this one plays without saving"));
  EXPECT_EQ(second->GetInt("Coins", 0), 1000);
  first->SetInt("Coins", SaturatingAdd(first->GetInt("Coins", 0), 580));
  second->SetInt("Coins", SaturatingAdd(second->GetInt("Coins", 0), 580));
  EXPECT_EQ(test::RawRows(File()), (std::vector<std::pair<std::string, std::int64_t>>{{"Coins", 1580}}));
  first.reset();
  second.reset();
  EXPECT_TRUE(Open()->IsPersistent());  // the lock goes with its store
}

// Another process holding the database for a second at start delays the open; it used to send
// the whole run to memory.
TEST_F(KeyValueStoreTest, ALockHeldBrieflyAtStartDelaysTheOpen) {
  Open()->SetInt("Coins", 7);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  auto store = Open();
  release.join();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("Coins", 0), 7);
}

// Our two columns with other types passed the layout check, and a TEXT value column read every
// write back as text: progress reset at each start. The table is rebuilt keeping the values.
TEST_F(KeyValueStoreTest, ATableOfOtherColumnTypesIsMigratedKeepingItsValues) {
  test::RawExec(File(),
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                "INSERT INTO prefs VALUES ('Coins', '580'), ('Level', 3), ('Name', 'not a number');");
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(AnyLineHas(capture, "had other column types; rebuilt it with its values kept"));
  EXPECT_EQ(store->GetInt("Coins", 0), 580);
  EXPECT_EQ(store->GetInt("Level", 0), 3);
  store->SetInt("Coins", 600);
  store.reset();
  EXPECT_EQ(Open()->GetInt("Coins", 0), 600);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.sqlite.corrupt-1"));
}

TEST_F(KeyValueStoreTest, CreatesMissingSaveFolders) {
  auto nested = dir.Path() / "a" / "b";
  KeyValueStore::Open(nested, log)->SetInt("Level", 3);
  EXPECT_EQ(KeyValueStore::Open(nested, log)->GetInt("Level", 0), 3);
}

TEST(SaturatingTest, SumsStopAtTheEndsOfTheRange) {
  struct Case {
    int a, b, sum, difference;
  };
  const Case cases[] = {
      {2, 3, 5, -1},          {kMax, 1, kMax, kMax - 1}, {kMax - 5, 10, kMax, kMax - 15}, {kMin, -1, kMin, kMin + 1},
      {kMin, kMin, kMin, 0},  {kMax, kMin, -1, kMax},    {0, kMin, kMin, kMax},  // 0 - INT32_MIN does not fit
      {-1, kMin, kMin, kMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  static_assert(SaturatingAdd(kMax, kMax) == kMax);
}

}  // namespace
}  // namespace bv

// The preference store: one value of one kind per key, deletes, reopening, paths that cannot be
// opened, writes that fail while running, a writer killed mid-stream, batches stopped at every
// write, and files that are not a store of ours.
#include "support/temp_folder.h"
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

using skyhull_test::TempFolder;

// Collects warnings and errors from the engine log while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    // The listener captures `this`, which is why the destructor removes it by the id kept here: a
    // line logged after the recorder is gone must not reach it.
    id_ = Log::AddListener(
        [this](LogLevel level, std::string_view message, std::string_view) {
          if (level >= LogLevel::Warning) lines.emplace_back(message);
        },
        /*threaded=*/true);
  }
  ~LogRecorder() { Log::RemoveListener(id_); }
  std::vector<std::string> lines;

 private:
  int32_t id_ = 0;
};

std::unique_ptr<PrefsStore> OpenOrFail(const std::string& path) {
  std::string error;
  auto store = PrefsStore::Open(path, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

using Value = std::variant<int32_t, float, std::string>;

// Defaults no case stores, so a getter answering its default is told apart from a stored value.
constexpr int32_t kIntDefault = 123456;
constexpr float kFloatDefault = -777.5f;
const std::string kStringDefault = "default";

// A variant holds one kind, so exactly one of i, f and s is non-null. All three getters are asked:
// the one of the stored kind must give the value, and the other two their defaults, which shows
// that no getter converts between kinds. A stored int 5 must read as -777.5 through GetFloat.
void ExpectHolds(PrefsStore& store, const std::string& key, const Value& value) {
  EXPECT_TRUE(store.HasKey(key));
  const int32_t* i = std::get_if<int32_t>(&value);
  const float* f = std::get_if<float>(&value);
  const std::string* s = std::get_if<std::string>(&value);
  EXPECT_EQ(store.GetInt(key, kIntDefault), i != nullptr ? *i : kIntDefault);
  const float storedFloat = store.GetFloat(key, kFloatDefault);
  // NaN never equals itself, and its bit pattern is not checked, so it gets a test of its own.
  if (f != nullptr && std::isnan(*f)) {
    EXPECT_TRUE(std::isnan(storedFloat));
  } else {
    // Bit for bit, so -0.0 keeps its sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(storedFloat),
              std::bit_cast<uint32_t>(f != nullptr ? *f : kFloatDefault));
  }
  EXPECT_EQ(store.GetString(key, kStringDefault), s != nullptr ? *s : kStringDefault);
}

void ExpectAbsent(PrefsStore& store, const std::string& key) {
  EXPECT_FALSE(store.HasKey(key));
  EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
  EXPECT_EQ(store.GetFloat(key, kFloatDefault), kFloatDefault);
  EXPECT_EQ(store.GetString(key, kStringDefault), kStringDefault);
}

void Set(PrefsStore& store, const std::string& key, const Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

struct KindCase {
  const char* name;
  std::string key;
  std::vector<Value> writes;  // in order; the key ends up holding the last
};

// Built once and shared by the tests. Keys differ between cases, because all cases are written
// into one store and then checked together; a repeated key would overwrite an earlier case.
const std::vector<KindCase>& KindCases() {
  static const std::vector<KindCase> cases = {
      {"int", "score", {int32_t{42}}},
      {"smallest int", "low", {std::numeric_limits<int32_t>::min()}},
      {"largest int", "high", {std::numeric_limits<int32_t>::max()}},
      {"float", "volume", {0.75f}},
      {"negative zero", "zero", {-0.0f}},
      {"infinity", "far", {std::numeric_limits<float>::infinity()}},
      {"smallest denormal", "tiny", {std::numeric_limits<float>::denorm_min()}},
      {"not a number", "nan", {std::numeric_limits<float>::quiet_NaN()}},
      {"string", "name", {std::string("Ace")}},
      {"empty string", "blank", {std::string()}},
      {"quotes, SQL and CJK", "motto", {std::string("it's \"x\"'); DROP TABLE prefs; -- 天空")}},
      {"key of quotes, SQL and CJK", "k'\"); DROP TABLE prefs; -- 飞机", {int32_t{7}}},
      {"empty key", "", {int32_t{3}}},
      {"int replaced by float", "mixed1", {int32_t{5}, 2.5f}},
      {"float replaced by string", "mixed2", {1.5f, std::string("s")}},
      {"string replaced by int", "mixed3", {std::string("s"), int32_t{-9}}},
      {"int overwritten", "again", {int32_t{1}, int32_t{2}}},
  };
  return cases;
}

void ExpectAllCases(PrefsStore& store) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    ExpectHolds(store, c.key, c.writes.back());
  }
  ExpectAbsent(store, "never written");
}

TEST(PrefsStore, KeyHoldsLastValueOfItsKind) {
  auto memory = OpenOrFail(":memory:");
  ASSERT_TRUE(memory);
  EXPECT_TRUE(memory->inMemory());
  for (const KindCase& c : KindCases()) {
    for (const Value& v : c.writes) Set(*memory, c.key, v);
  }
  ExpectAllCases(*memory);
}

TEST(PrefsStore, ValuesAndKindsSurviveReopen) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  {
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->path(), path);
    for (const KindCase& c : KindCases()) {
      for (const Value& v : c.writes) Set(*store, c.key, v);
    }
    ExpectAllCases(*store);
  }
  auto reopened = OpenOrFail(path);
  ASSERT_TRUE(reopened);
  ExpectAllCases(*reopened);
}

TEST(PrefsStore, DeleteKeyAndDeleteAll) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  {
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.0f);
    store->DeleteKey("a");
    store->DeleteKey("never written");
    ExpectAbsent(*store, "a");
    ExpectHolds(*store, "b", std::string("two"));
  }
  {
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    ExpectAbsent(*store, "a");
    ExpectHolds(*store, "c", 3.0f);
    // Deletes must hold for later opens too, and a value set after DeleteAll must survive it: the
    // third open finds "after" but neither "b" nor "c".
    store->DeleteAll();
    ExpectAbsent(*store, "b");
    ExpectAbsent(*store, "c");
    store->SetInt("after", 4);
  }
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  ExpectAbsent(*store, "b");
  ExpectAbsent(*store, "c");
  ExpectHolds(*store, "after", int32_t{4});
}

TEST(PrefsStore, MemoryStoreKeepsNothingAcrossOpens) {
  // The store is a temporary and closes at the end of this statement, so the second open cannot
  // meet a memory database that is still alive.
  OpenOrFail(":memory:")->SetInt("a", 1);
  auto store = OpenOrFail(":memory:");
  ASSERT_TRUE(store);
  ExpectAbsent(*store, "a");
}

TEST(PrefsStore, CreatesMissingParentFolders) {
  TempFolder folder;
  const std::string path = folder.File("one/two/prefs.sqlite3");
  OpenOrFail(path)->SetInt("a", 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(OpenOrFail(path)->GetInt("a"), 1);
}

TEST(PrefsStore, UnopenablePathsFailClearly) {
  TempFolder folder;
  // A text file stands in the path of the next case: its folder cannot be made.
  const std::string textFile = folder.File("notes.txt");
  {
    std::ofstream text(textFile);
    for (int i = 0; i < 100; ++i) text << "this is a text file and not a database\n";
  }
  const std::string readOnlyFolder = folder.File("locked");
  std::filesystem::create_directory(readOnlyFolder);
  chmod(readOnlyFolder.c_str(), 0555);

  struct Case {
    const char* name;
    std::string path;
  };
  std::vector<Case> cases = {
      {"a parent that is a file", textFile + "/prefs.sqlite3"},
      {"a folder", folder.File("")},
      {"the empty path", ""},
  };
  // Root writes into read-only folders, so that case means nothing there.
  if (access(readOnlyFolder.c_str(), W_OK) != 0)
    cases.push_back({"a read-only folder", readOnlyFolder + "/prefs.sqlite3"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(PrefsStore::Open(c.path, &error), nullptr);
    const std::string prefix = "could not open preference store " + c.path + ": ";
    EXPECT_TRUE(error.starts_with(prefix)) << error;
    EXPECT_GT(error.size(), prefix.size()) << "no reason given";

    // Starts after the direct Open above, so the single line counted below is OpenOrFallback's. It
    // must repeat the same error text and say that the store now lives in memory, and that store
    // must still take and return values.
    LogRecorder log;
    auto fallback = PrefsStore::OpenOrFallback(c.path);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->inMemory());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(error), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("in memory only"), std::string::npos) << log.lines[0];
    fallback->SetString("name", "Ace");
    EXPECT_EQ(fallback->GetString("name"), "Ace");
  }
  std::ifstream text(textFile);
  std::string firstLine;
  std::getline(text, firstLine);
  EXPECT_EQ(firstLine, "this is a text file and not a database") << "the text file was written to";
  chmod(readOnlyFolder.c_str(), 0755);
}

// Another connection holding the write lock makes the store's writes fail at run time.
TEST(PrefsStore, FailedWritesAreKeptInMemoryAndSavedLater) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  store->SetInt("old", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock straight away, without writing anything, and holds
  // it until the COMMIT below. The store's own writes then fail because the database is locked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogRecorder log;
    // Three writes fail in the same way and give one log line. Meanwhile reads go through the kept
    // changes: "old" is still a row in the file, yet it has to read as absent because DeleteAll is
    // pending.
    store->DeleteAll();
    store->SetInt("a", 2);
    store->SetString("b", "kept");
    EXPECT_TRUE(store->hasUnsavedChanges());
    ExpectAbsent(*store, "old");
    ExpectHolds(*store, "a", int32_t{2});
    ExpectHolds(*store, "b", std::string("kept"));
    ASSERT_EQ(log.lines.size(), 1u) << "one line per kind of failure";
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("locked"), std::string::npos) << log.lines[0];
  }
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // The kept changes must take effect in their order. DeleteAll comes first and removes "old",
  // then a and b are set; the other way round it would wipe them as well. The store is closed
  // before the check, so the answers come from the file.
  store->Save();
  EXPECT_FALSE(store->hasUnsavedChanges());
  store.reset();
  auto reopened = OpenOrFail(path);
  ASSERT_TRUE(reopened);
  ExpectAbsent(*reopened, "old");
  ExpectHolds(*reopened, "a", int32_t{2});
  ExpectHolds(*reopened, "b", std::string("kept"));
}

// Gives a value that tells round and index apart: round 2, index 17 is 2000017. The rounds reuse
// one file and the same keys, so a value left from an earlier round cannot pass for a new one, as
// long as the index stays under a million.
int32_t StreamValue(int32_t round, int32_t index) { return round * 1000000 + index; }

// The child's side of the crash test: report each index only once its set is committed.
[[noreturn]] void WriteStream(const std::string& path, int32_t round, int reportFd) {
  std::string error;
  auto store = PrefsStore::Open(path, &error);
  // _exit ends the child without running destructors or exit handlers, or flushing buffered output
  // inherited from the test process. The codes 3, 4 and 5 tell a failed open, a failed set and a
  // failed report apart in the parent's message.
  if (!store) _exit(3);
  for (int32_t index = 0;; ++index) {
    store->SetInt("k" + std::to_string(index), StreamValue(round, index));
    if (store->hasUnsavedChanges()) _exit(4);
    // Reporting comes after the set, never before. Should the kill land between the two, a
    // committed value goes unreported, which does no harm; the reverse order would report values
    // that were never stored.
    if (write(reportFd, &index, sizeof index) != sizeof index) _exit(5);
  }
}

bool ReadIndex(int fd, int32_t* index) {
  auto* bytes = reinterpret_cast<char*>(index);
  size_t got = 0;
  // A pipe read may deliver fewer bytes than asked for or be interrupted by a signal, so it goes
  // on until the whole index is in. A return of 0 means the writer's end is closed, and the answer
  // is then false, which ends the parent's loop.
  while (got < sizeof *index) {
    const ssize_t n = read(fd, bytes + got, sizeof *index - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "could not open";
  // Opened for writing because SQLite may have to recover the file after the kill, and without the
  // create flag, so that a missing file is an error and not a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(PrefsStore, KilledWriterLosesNoCommittedValue) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  for (int32_t round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // SQLite connections must not be carried across a fork. None is: the child opens its own, and
    // the parent's store belongs to the loop body, so it is closed before the next round forks.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteStream(path, round, fds[1]);
    }
    // The parent has to give up its copy of the write end, or the pipe would stay open after the
    // child's death and ReadIndex would wait forever.
    close(fds[1]);

    // Kill at a different point each round; indices already in the pipe were committed too.
    const size_t killAfter = 200 + 61 * static_cast<size_t>(round);
    std::vector<int32_t> reported;
    int32_t index = 0;
    while (ReadIndex(fds[0], &index)) {
      reported.push_back(index);
      // The size equals killAfter once, so one signal is sent, after 200, 261, 322, 383 or 444
      // reports depending on the round. The loop then goes on until the pipe is empty.
      if (reported.size() == killAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
    ASSERT_GE(reported.size(), killAfter);

    ASSERT_EQ(IntegrityCheck(path), "ok");
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    for (size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], static_cast<int32_t>(i));
      ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), StreamValue(round, reported[i])) << "index " << i;
    }
  }
}

// The value a second connection reads from the file, as text; "absent" when it has no row.
std::string FileValue(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string result = "could not open";
  // A separate read-only connection sees committed rows only, so this shows what is in the file
  // while the store under test may still hold an open batch or unsaved changes.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    result = "absent";
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result = text != nullptr ? text : "NULL";
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PrefsStore, BatchWritesItsSetsTogetherOrDropsThem) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  store->SetInt("gold", 100);
  store->SetString("name", "Ace");
  {
    PrefsStore::Batch batch = store->BeginBatch();
    store->SetInt("gold", 200);
    store->DeleteKey("name");
    store->SetFloat("volume", 0.5f);
    {
      PrefsStore::Batch joined = store->BeginBatch();
      store->SetInt("inner", 1);
      // Committing a joined batch reports success although nothing has reached the file yet:
      // FileValue still finds "inner" absent below, and dropping the outer batch takes it back.
      EXPECT_TRUE(joined.Commit());  // joined: written only with the outer batch
    }
    ExpectHolds(*store, "gold", int32_t{200});  // the run reads what it set
    ExpectAbsent(*store, "name");
    ExpectHolds(*store, "inner", int32_t{1});
    EXPECT_EQ(FileValue(path, "gold"), "100");
    EXPECT_EQ(FileValue(path, "inner"), "absent");
  }  // dropped
  // Leaving the scope without Commit undid all of it: the overwritten gold is 100 again, the
  // deleted name is back, and the new keys are gone.
  ExpectHolds(*store, "gold", int32_t{100});
  ExpectHolds(*store, "name", std::string("Ace"));
  ExpectAbsent(*store, "volume");
  ExpectAbsent(*store, "inner");

  {
    PrefsStore::Batch batch = store->BeginBatch();
    store->DeleteAll();
    store->SetInt("gold", 300);
    {
      PrefsStore::Batch joined = store->BeginBatch();
      store->SetString("motto", "up");
    }  // a joined batch's end drops nothing: the outer one decides
    ExpectAbsent(*store, "name");
    EXPECT_EQ(FileValue(path, "name"), "Ace");
    // The outer commit writes the delete, the sets and the joined batch's motto together; until
    // then another connection still reads the old name.
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(FileValue(path, "gold"), "300");
  EXPECT_EQ(FileValue(path, "name"), "absent");
  EXPECT_EQ(FileValue(path, "motto"), "up");
  EXPECT_FALSE(store->hasUnsavedChanges());
}

// The rows of a payment: the profile before and after it.
struct Payment {
  // Both lists have the same six keys, and every value differs between them. A file holding some
  // rows of each can therefore match neither list and shows as "mixed".
  std::vector<std::pair<std::string, Value>> before, after;
};

const Payment& PaymentRows() {
  static const Payment payment = {
      {{"Gold", std::string("600")}, {"EX", int32_t{90}}, {"EXLevel", int32_t{3}}, {"Level", int32_t{2}},
       {"AirSkin0", int32_t{0}}, {"MapStructs0", int32_t{0}}},
      {{"Gold", std::string("750")}, {"EX", int32_t{15}}, {"EXLevel", int32_t{4}}, {"Level", int32_t{3}},
       {"AirSkin0", int32_t{1}}, {"MapStructs0", int32_t{1}}},
  };
  return payment;
}

// "before", "after" or "mixed": which whole state of the payment the store reads.
std::string PaymentState(PrefsStore& store) {
  auto matches = [&store](const std::vector<std::pair<std::string, Value>>& rows) {
    for (const auto& [key, value] : rows) {
      const int32_t* i = std::get_if<int32_t>(&value);
      // The defaults -1 and "?" appear in no row, so a missing key never counts as a match. Rows
      // may hold ints and strings only; std::get would throw on a float.
      if (i != nullptr ? store.GetInt(key, -1) != *i : store.GetString(key, "?") != std::get<std::string>(value)) {
        return false;
      }
    }
    return true;
  };
  return matches(PaymentRows().before) ? "before" : matches(PaymentRows().after) ? "after" : "mixed";
}

TEST(PrefsStore, BatchStoppedAtAnyWriteLeavesTheFileWhollyBeforeOrAfter) {
  TempFolder folder;
  int before = 0;
  // Tries the fault at write 1, 2, 3 and so on, each with a new file, until a batch gets through
  // untouched. Six rows and the commit make seven writes, so n = 1 to 7 are stopped and n = 8 ends
  // the loop with the state "after".
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("stopped at write " + std::to_string(n));
    const std::string path = folder.File("prefs" + std::to_string(n) + ".sqlite3");
    bool fired = false;
    {
      auto store = OpenOrFail(path);
      ASSERT_TRUE(store);
      for (const auto& [key, value] : PaymentRows().before) Set(*store, key, value);
      // Injected after the rows of the starting state, so the count begins with the batch: write 1
      // is its first row.
      store->InjectFault(n, PrefsStore::Fault::Abort);
      const int64_t start = store->writeCount();
      PrefsStore::Batch batch = store->BeginBatch();
      for (const auto& [key, value] : PaymentRows().after) Set(*store, key, value);
      batch.Commit();
      // Tells whether the batch got as far as write n. The store then goes out of scope and a new
      // one reads the file, so nothing held in memory can colour the result.
      fired = store->writeCount() - start >= n;
    }
    auto reopened = OpenOrFail(path);
    ASSERT_TRUE(reopened);
    const std::string state = PaymentState(*reopened);
    if (!fired) {
      EXPECT_EQ(state, "after");
      // Every row and the commit were stopped at once, each leaving the state before.
      EXPECT_EQ(before, static_cast<int>(PaymentRows().after.size()) + 1);
      break;
    }
    EXPECT_EQ(state, "before");
    before += state == "before";
    ASSERT_LT(n, 50) << "the fault never stopped firing";
  }
}

TEST(PrefsStore, FailedBatchIsKeptWholeInMemoryAndSavedTogether) {
  TempFolder folder;
  for (int64_t n = 1; n <= static_cast<int64_t>(PaymentRows().after.size()) + 1; ++n) {
    SCOPED_TRACE("failed at write " + std::to_string(n));
    const std::string path = folder.File("prefs" + std::to_string(n) + ".sqlite3");
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    for (const auto& [key, value] : PaymentRows().before) Set(*store, key, value);
    store->InjectFault(n, PrefsStore::Fault::Fail);
    LogRecorder log;
    PrefsStore::Batch batch = store->BeginBatch();
    for (const auto& [key, value] : PaymentRows().after) Set(*store, key, value);
    // One write fails, yet the batch is kept whole: 6 rows unsaved, not 1, with failedWrites at 1.
    // The store reads as "after" while the file still has the old rows, and Save then brings all
    // of it over.
    EXPECT_FALSE(batch.Commit());
    EXPECT_EQ(store->failedWrites(), 1);
    EXPECT_EQ(store->unsavedCount(), static_cast<int64_t>(PaymentRows().after.size()));
    EXPECT_EQ(PaymentState(*store), "after");  // the run goes on with what it paid
    EXPECT_EQ(FileValue(path, "Gold"), "600");
    EXPECT_EQ(FileValue(path, "EX"), "90");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("could not save"), std::string::npos) << log.lines[0];
    store->Save();
    EXPECT_EQ(store->unsavedCount(), 0);
    EXPECT_EQ(FileValue(path, "Gold"), "750");
    EXPECT_EQ(FileValue(path, "MapStructs0"), "1");
  }
}

TEST(PrefsStore, AValueThatCouldNotBeReadIsNeverWrittenOver) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  store->SetString("Gold", "600");
  // Another hand points the table at a page the file does not have (and bumps the schema's
  // version, so the store sees the change): reads of it now fail.
  auto movePrefsTable = [&path](int pages) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &version, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    const int64_t next = sqlite3_column_int64(version, 0) + 1;
    sqlite3_finalize(version);
    const std::string sql = "PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage = rootpage + " +
                            std::to_string(pages) + " WHERE name = 'prefs'; PRAGMA schema_version=" +
                            std::to_string(next) + ";";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  // Moves the table's root 500 pages on, beyond the end of this small file; the call with -500
  // below moves it back. The row holding "600" is itself never touched.
  movePrefsTable(500);
  {
    LogRecorder log;
    EXPECT_EQ(store->GetString("Gold", "0"), "0");  // the default, as for any failed read
    // After the failed read the store cannot tell what the row held, so this value may only live
    // in memory. It reads back as "100" and counts as one unsaved change, but must not reach the
    // file.
    store->SetString("Gold", "100");                // what a payment on top of it would store
    EXPECT_EQ(store->GetString("Gold", "0"), "100");
    EXPECT_EQ(store->unsavedCount(), 1);
    EXPECT_GE(store->failedWrites(), 1);
    bool said = false;
    for (const std::string& line : log.lines) said |= line.find("nothing more is written") != std::string::npos;
    EXPECT_TRUE(said);
  }
  // Closing the store must not flush the kept "100" either. Once the table is readable again, the
  // file has to hold "600".
  store.reset();
  movePrefsTable(-500);
  EXPECT_EQ(FileValue(path, "Gold"), "600");
}

TEST(PrefsStore, UnreadableOrForeignFileIsKeptAsideUntouchedAndReplaced) {
  TempFolder folder;
  auto withDb = [](const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;  // in the log line; null: the file is ours and stays
  };
  const std::vector<Case> cases = {
      {"garbage",
       [](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
       },
       "not a database"},
      {"a text file",
       [](const std::string& path) {
         std::ofstream out(path);
         for (int i = 0; i < 100; ++i) out << "this is a text file and not a database\n";
       },
       "not a database"},
      {"a truncated store",
       [](const std::string& path) {
         {
           auto store = PrefsStore::Open(path, nullptr);
           ASSERT_TRUE(store);
           PrefsStore::Batch batch = store->BeginBatch();
           for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
           batch.Commit();
         }
         // The inner scope has closed the store, so the file is complete when it is cut. The first
         // half keeps the SQLite header, so the file is still recognised as a database but has
         // pages missing, hence "damaged" and not "not a database".
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       },
       "damaged"},
      {"a foreign prefs table",
       [&](const std::string& path) { withDb(path, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);"); },
       "prefs table"},
      {"another program's database",
       [&](const std::string& path) { withDb(path, "CREATE TABLE notes (text); INSERT INTO notes VALUES ('x');"); },
       "another program's"},
      {"an empty file", [](const std::string& path) { std::ofstream out(path); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".sqlite3");
    c.make(path);
    // Taken after the file is made and before the store opens it, so any change made while opening
    // shows up in the comparison.
    const std::string original = FileBytes(path);
    LogRecorder log;
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->inMemory());
    // An empty file is a valid empty database to SQLite, so the store takes it over in place: no
    // file put aside, no warning.
    if (c.reason == nullptr) {
      EXPECT_TRUE(store->keptAside().empty());
      EXPECT_TRUE(log.lines.empty());
      continue;
    }
    ASSERT_FALSE(store->keptAside().empty());
    EXPECT_TRUE(store->keptAside().starts_with(path + ".unreadable-")) << store->keptAside();
    EXPECT_EQ(FileBytes(store->keptAside()), original) << "the kept file was changed";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(store->keptAside()), std::string::npos) << log.lines[0];
    // A fresh store stands in its place, and a second open finds it sound.
    ExpectAbsent(*store, "key0");
    store->SetInt("gold", 5);
    // Copied out because reset() destroys the store that knows the name. The kept file is compared
    // again at the end, after the fresh store has been written, closed and reopened.
    const std::string aside = store->keptAside();
    store.reset();
    auto reopened = OpenOrFail(path);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->keptAside().empty());
    ExpectHolds(*reopened, "gold", int32_t{5});
    EXPECT_EQ(FileBytes(aside), original);
  }
}

TEST(PrefsStore, DefaultPathFollowsXdgThenHome) {
  struct Case {
    const char* name;
    const char* dataHome;  // null: unset
    const char* home;
    std::string expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset, and the path goes under HOME's
  // .local/share. With neither variable the file name stands alone, relative to the working
  // directory.
  const Case cases[] = {
      {"XDG_DATA_HOME", "/data", "/home/ace", "/data/skyhull/prefs.sqlite3"},
      {"empty XDG_DATA_HOME", "", "/home/ace", "/home/ace/.local/share/skyhull/prefs.sqlite3"},
      {"relative XDG_DATA_HOME", "data", "/home/ace", "/home/ace/.local/share/skyhull/prefs.sqlite3"},
      {"HOME only", nullptr, "/home/ace", "/home/ace/.local/share/skyhull/prefs.sqlite3"},
      {"neither", nullptr, nullptr, "prefs.sqlite3"},
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    // Copied into a string, since a later setenv or unsetenv may invalidate the pointer from
    // getenv. An unset variable stays apart from an empty one: nullopt against an empty string.
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  auto put = [](const char* name, const char* value) {
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const auto savedDataHome = saved("XDG_DATA_HOME");
  const auto savedHome = saved("HOME");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.dataHome);
    put("HOME", c.home);
    // An expectation and not an assertion, so a failing case cannot leave early and skip restoring
    // the environment for the tests that follow.
    EXPECT_EQ(PrefsStore::DefaultPath(), c.expected) << c.name;
  }
  put("XDG_DATA_HOME", savedDataHome ? savedDataHome->c_str() : nullptr);
  put("HOME", savedHome ? savedHome->c_str() : nullptr);
}

}  // namespace
}  // namespace engine

// The preference store: one value of one kind per key, deletes, reopening, paths that cannot be
// opened, writes that fail while running, and a writer killed mid-stream.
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
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

// A fresh folder per test under gtest's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
    // finished name is read back from the same buffer. If it fails, path_ stays empty.
    std::string pattern = ::testing::TempDir() + "prefs_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload reports failure without throwing, which matters in a destructor; a
    // folder that cannot be removed does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Collects warnings and errors from the engine log while it lives.
class LogRecorder {
 public:
  // The listener captures this, so the recorder must stay at one address while registered, and the
  // destructor unregisters it by id before the members go away.
  LogRecorder() {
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

// Records a failure but still returns the null pointer, because gtest's ASSERT macros cannot be
// used in a function that returns a value. Callers that go on to use the store assert on it
// themselves or dereference it at once.
std::unique_ptr<PrefsStore> OpenOrFail(const std::string& path) {
  std::string error;
  auto store = PrefsStore::Open(path, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

using Value = std::variant<int32_t, float, std::string>;

// Defaults no case stores, so a getter answering its default is told apart from a stored value.
constexpr int32_t kIntDefault = 123456;
// Exactly representable in binary, so comparing it for equality is sound.
constexpr float kFloatDefault = -777.5f;
const std::string kStringDefault = "default";

// Asks for the key through all three getters. Only the getter of the stored kind may answer with
// the value; the other two must fall back to their defaults. For a stored int 42 the answers are
// 42, -777.5 and "default", which shows that kinds are not converted into one another.
void ExpectHolds(PrefsStore& store, const std::string& key, const Value& value) {
  EXPECT_TRUE(store.HasKey(key));
  const int32_t* i = std::get_if<int32_t>(&value);
  const float* f = std::get_if<float>(&value);
  const std::string* s = std::get_if<std::string>(&value);
  EXPECT_EQ(store.GetInt(key, kIntDefault), i != nullptr ? *i : kIntDefault);
  const float storedFloat = store.GetFloat(key, kFloatDefault);
  // NaN has many bit patterns and compares unequal even to itself, so only its being NaN is
  // checked.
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

// get_if gives null for the kinds the variant does not hold, so a single setter runs for a given
// value.
void Set(PrefsStore& store, const std::string& key, const Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// One key and its history of writes, replayed by the tests and checked against the last entry.
struct KindCase {
  const char* name;
  std::string key;
  std::vector<Value> writes;  // in order; the key ends up holding the last
};

// Built on the first call and shared afterwards. The keys all differ, so the cases can sit in one
// store together; a new case needs a key of its own, or it would overwrite another case's expected
// value.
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

// Expects a store that has had every write of the table applied. Key "mixed1", for example, got
// int 5 and then float 2.5, so it must answer 2.5 as a float and the default as an int.
void ExpectAllCases(PrefsStore& store) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    ExpectHolds(store, c.key, c.writes.back());
  }
  ExpectAbsent(store, "never written");
}

// Checks only after the whole table is written, so a write that disturbs another key is caught as
// well.
TEST(PrefsStore, KeyHoldsLastValueOfItsKind) {
  auto memory = OpenOrFail(":memory:");
  ASSERT_TRUE(memory);
  EXPECT_TRUE(memory->inMemory());
  for (const KindCase& c : KindCases()) {
    for (const Value& v : c.writes) Set(*memory, c.key, v);
  }
  ExpectAllCases(*memory);
}

// The inner scope destroys the first store before the path is opened again, so the second round of
// checks reads what reached the file.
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

// Opens the file three times: the second open proves that the single delete was saved, the third
// that DeleteAll and the write following it were.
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
    // Deleting a key that does not exist must leave the others alone, which the check on "b"
    // confirms.
    store->DeleteKey("never written");
    ExpectAbsent(*store, "a");
    ExpectHolds(*store, "b", std::string("two"));
  }
  {
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    ExpectAbsent(*store, "a");
    ExpectHolds(*store, "c", 3.0f);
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
  // The temporary store is destroyed at the end of this statement, and its in-memory database goes
  // with it.
  OpenOrFail(":memory:")->SetInt("a", 1);
  auto store = OpenOrFail(":memory:");
  ASSERT_TRUE(store);
  ExpectAbsent(*store, "a");
}

TEST(PrefsStore, CreatesMissingParentFolders) {
  TempFolder folder;
  const std::string path = folder.File("one/two/prefs.sqlite3");
  // Neither "one" nor "two" exists yet. The store is a temporary here, so it is closed before the
  // file is looked for.
  OpenOrFail(path)->SetInt("a", 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(OpenOrFail(path)->GetInt("a"), 1);
}

TEST(PrefsStore, UnopenablePathsFailClearly) {
  TempFolder folder;
  const std::string textFile = folder.File("notes.txt");
  {
    // SQLite takes an empty file for a new database, so the file needs real content to be refused.
    std::ofstream text(textFile);
    for (int i = 0; i < 100; ++i) text << "this is a text file and not a database\n";
  }
  const std::string readOnlyFolder = folder.File("locked");
  std::filesystem::create_directory(readOnlyFolder);
  // Removes write permission so that no file can be created inside; it is given back at the end of
  // the test so the folder can be cleaned up.
  chmod(readOnlyFolder.c_str(), 0555);

  struct Case {
    const char* name;
    std::string path;
  };
  // File("") yields the temporary folder's own path with a slash at the end, which makes it the
  // folder case.
  std::vector<Case> cases = {
      {"a text file", textFile},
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
    // The message has to name the path and then give a reason, so it must be longer than this
    // prefix.
    const std::string prefix = "could not open preference store " + c.path + ": ";
    EXPECT_TRUE(error.starts_with(prefix)) << error;
    EXPECT_GT(error.size(), prefix.size()) << "no reason given";

    // Started after the direct Open, so the single line expected below comes from OpenOrFallback
    // alone.
    LogRecorder log;
    auto fallback = PrefsStore::OpenOrFallback(c.path);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->inMemory());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(error), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("in memory only"), std::string::npos) << log.lines[0];
    // The fallback has to work as an ordinary store, not merely exist.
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
  // Written before the lock is taken, so it is already in the file and the later DeleteAll has
  // something on disk to remove.
  store->SetInt("old", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and leave
  // the store free to go on writing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogRecorder log;
    // Three writes fail in a row, yet reads must already show their result: "old" gone, "a" and
    // "b" present. The log gets one line for all three.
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
  // Nothing was changed in this transaction; the commit just releases the lock so that Save can
  // succeed.
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  store->Save();
  EXPECT_FALSE(store->hasUnsavedChanges());
  // Closes the store first, so the values checked next come from the file and not from its memory.
  store.reset();
  auto reopened = OpenOrFail(path);
  ASSERT_TRUE(reopened);
  ExpectAbsent(*reopened, "old");
  ExpectHolds(*reopened, "a", int32_t{2});
  ExpectHolds(*reopened, "b", std::string("kept"));
}

// Puts the round into the value, so a leftover from an earlier round is not taken for a fresh
// write: round 2, index 5 gives 2000005. This holds while indices stay below a million.
int32_t StreamValue(int32_t round, int32_t index) { return round * 1000000 + index; }

// The child's side of the crash test: report each index only once its set is committed.
[[noreturn]] void WriteStream(const std::string& path, int32_t round, int reportFd) {
  std::string error;
  auto store = PrefsStore::Open(path, &error);
  // _exit ends the forked child without running the exit handlers or flushing the buffers it
  // inherited from the test process. The codes 3, 4 and 5 tell a failed open, write and report
  // apart in the parent's message.
  if (!store) _exit(3);
  for (int32_t index = 0;; ++index) {
    store->SetInt("k" + std::to_string(index), StreamValue(round, index));
    if (store->hasUnsavedChanges()) _exit(4);
    if (write(reportFd, &index, sizeof index) != sizeof index) _exit(5);
  }
}

// A pipe may hand over fewer bytes than asked for, so this gathers them until one whole index is
// there. An interrupted read is retried; end of file or an error returns false.
bool ReadIndex(int fd, int32_t* index) {
  auto* bytes = reinterpret_cast<char*>(index);
  size_t got = 0;
  while (got < sizeof *index) {
    const ssize_t n = read(fd, bytes + got, sizeof *index - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Returns "ok" for a sound database and otherwise some text saying what went wrong, so the caller
// can compare and print it directly. Opening without the create flag makes a missing file an error
// instead of a new, empty and sound database.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "could not open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      // Copied into the string here because SQLite frees the column text when the statement is
      // finalized.
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  // Runs after a failed open too, since SQLite usually hands back a handle that still has to be
  // closed.
  sqlite3_close(db);
  return result;
}

// Each round forks a writer on the same file, kills it while it is writing and then demands every
// value it had reported. Later rounds overwrite the keys of earlier ones, so recovery is also
// tried on a database that has been through previous kills.
TEST(PrefsStore, KilledWriterLosesNoCommittedValue) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  for (int32_t round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteStream(path, round, fds[1]);
    }
    // The parent must drop its copy of the write end, or the pipe would not reach end of file
    // after the child dies and the read loop would hang.
    close(fds[1]);

    // Kill at a different point each round; indices already in the pipe were committed too.
    const size_t killAfter = 200 + 61 * static_cast<size_t>(round);
    std::vector<int32_t> reported;
    int32_t index = 0;
    // Goes on reading after the kill until the pipe is empty. The equality test sends the signal
    // once, though more indices may still arrive.
    while (ReadIndex(fds[0], &index)) {
      reported.push_back(index);
      if (reported.size() == killAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left through _exit would make the remaining checks meaningless, so the round
    // counts only if the signal ended it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
    ASSERT_GE(reported.size(), killAfter);

    ASSERT_EQ(IntegrityCheck(path), "ok");
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    for (size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], static_cast<int32_t>(i));
      // The default -1 cannot equal a stream value, as those start at 0, so a lost key is told
      // apart from a stored one.
      ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), StreamValue(round, reported[i])) << "index " << i;
    }
  }
}

TEST(PrefsStore, DefaultPathFollowsXdgThenHome) {
  struct Case {
    const char* name;
    const char* dataHome;  // null: unset
    const char* home;
    std::string expected;
  };
  // The directory variable counts only when it holds an absolute path; empty or relative values
  // fall through to HOME, and with neither set the bare file name remains.
  const Case cases[] = {
      {"XDG_DATA_HOME", "/data", "/home/ace", "/data/skyhull/prefs.sqlite3"},
      {"empty XDG_DATA_HOME", "", "/home/ace", "/home/ace/.local/share/skyhull/prefs.sqlite3"},
      {"relative XDG_DATA_HOME", "data", "/home/ace", "/home/ace/.local/share/skyhull/prefs.sqlite3"},
      {"HOME only", nullptr, "/home/ace", "/home/ace/.local/share/skyhull/prefs.sqlite3"},
      {"neither", nullptr, nullptr, "prefs.sqlite3"},
  };
  // Copies the value, since a later setenv may invalidate getenv's pointer. An unset variable
  // becomes nullopt, which keeps it distinct from one set to an empty string.
  auto saved = [](const char* name) -> std::optional<std::string> {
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
    EXPECT_EQ(PrefsStore::DefaultPath(), c.expected) << c.name;
  }
  // The environment belongs to the whole process, so both variables are put back, or unset again,
  // for the tests that follow.
  put("XDG_DATA_HOME", savedDataHome ? savedDataHome->c_str() : nullptr);
  put("HOME", savedHome ? savedHome->c_str() : nullptr);
}

}  // namespace
}  // namespace engine

// Preference store on SQLite: one row per key with its kind, one transaction per write, WAL
// with synchronous=FULL so a killed process keeps every committed value and writes never stall
// on a checkpoint.
#include "engine/prefs/prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// Another process (a second copy of the game) writes in well under a millisecond; a lock held
// longer than this is stuck, and waiting on it would freeze frames.
constexpr int kBusyTimeoutMs = 100;

// For a file it cannot open or write, SQLite's errno is often that of its read-only retry ("No
// such file"), which hides the cause; ask the file system instead. The folder matters too: the
// write-ahead log is a file beside the store.
std::string AccessProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  if (fs::is_directory(path, ec)) return "it is a folder";
  if (fs::exists(path, ec) && access(path.c_str(), R_OK | W_OK) != 0) {
    return "the file cannot be read and written: " + std::generic_category().message(errno);
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot create files in the folder " + folder + ": " + std::generic_category().message(errno);
  }
  return "";
}

// SQLite's message, with its cause in brackets where one is known.
std::string Reason(sqlite3* db, int code, const std::string& path = "") {
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int primary = code & 0xff;
  std::string cause =
      !path.empty() && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) ? AccessProblem(path) : "";
  if (cause.empty() && db != nullptr && sqlite3_system_errno(db) != 0) {
    cause = std::generic_category().message(sqlite3_system_errno(db));
  }
  return cause.empty() ? reason : reason + " (" + cause + ")";
}

void Release(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // Static: bindings are cleared before the string can go away.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

// Holds the store's mutex and, once released, writes the log lines gathered meanwhile.
class PrefsStore::Lock {
 public:
  explicit Lock(PrefsStore& store) : store_(store), lock_(store.mutex_) {}
  ~Lock() {
    auto lines = std::move(store_.pendingLog_);
    store_.pendingLog_.clear();
    lock_.unlock();
    for (auto& [level, line] : lines) Log::Write(level, line);
  }

 private:
  PrefsStore& store_;
  std::unique_lock<std::mutex> lock_;
};

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error != nullptr) *error = "could not open preference store " + path + ": " + reason;
    return std::unique_ptr<PrefsStore>();
  };
  if (path.empty()) return fail("the path is empty");
  if (path.find('\0') != std::string::npos) return fail("the path holds a NUL character");

  const bool inMemory = path == ":memory:";
  std::string filename = path;
  if (!inMemory) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return fail("could not create the folder " + parent.string() + " (" + ec.message() + ")");
    // This SQLite reads names beginning with "file:" as URIs; ours is always a plain path.
    if (filename.starts_with("file:")) filename = "./" + filename;
  }

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(filename.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string reason = Reason(db, rc, inMemory ? "" : path);
    sqlite3_close_v2(db);
    return fail(reason);
  }
  std::unique_ptr<PrefsStore> store(new PrefsStore(path, inMemory, db));
  std::string reason;
  if (!store->Configure(&reason)) return fail(reason);
  return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenOrFallback(const std::string& path) {
  std::string error;
  if (auto store = Open(path, &error)) return store;
  Log::Error(error + "; this run keeps its preferences in memory only");
  auto store = Open(":memory:", &error);
  if (!store) {
    // Only an out-of-memory SQLite gets here; the store then keeps what it is given in its map.
    Log::Error(error);
    store.reset(new PrefsStore(":memory:", true, nullptr));
  }
  return store;
}

std::string PrefsStore::DefaultPath() {
  // Relative XDG folders are invalid by the XDG rules and are ignored like unset ones.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return (std::filesystem::path(dataHome) / "skyhull" / "prefs.sqlite3").string();
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return (std::filesystem::path(home) / ".local" / "share" / "skyhull" / "prefs.sqlite3").string();
  }
  return "prefs.sqlite3";
}

PrefsStore::PrefsStore(std::string path, bool inMemory, sqlite3* db)
    : path_(std::move(path)), inMemory_(inMemory), db_(db) {}

PrefsStore::~PrefsStore() {
  {
    Lock lock(*this);
    if (db_ != nullptr && !FlushUnsaved()) {
      pendingLog_.emplace_back(LogLevel::Error,
                               "preference store " + path_ + ": " +
                                   std::to_string(unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0)) +
                                   " change(s) could not be saved and are lost");
    }
  }
  for (sqlite3_stmt* statement : {select_, upsert_, erase_, eraseAll_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

bool PrefsStore::Configure(std::string* reason) {
  auto exec = [&](const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) *reason = Reason(db_, rc, inMemory_ ? "" : path_);
    return rc == SQLITE_OK;
  };
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // FULL rather than NORMAL: NORMAL's checkpoints now and then stall a write for ~10 ms.
  if (!inMemory_ && !(exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL"))) return false;
  if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
            " WITHOUT ROWID")) {
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    const std::string cause = AccessProblem(path_);
    *reason = "the file is read-only" + (cause.empty() ? "" : " (" + cause + ")");
    return false;
  }
  // Takes the write lock once, so a file that cannot be written fails here and not on the first set.
  if (!exec("BEGIN IMMEDIATE") || !exec("COMMIT")) return false;

  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) {
      // A table of the same name with other columns: somebody else's database.
      *reason = Reason(db_, rc);
      return false;
    }
  }
  return true;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) {
  Lock lock(*this);
  const Value value = Lookup(key);
  const int32_t* stored = std::get_if<int32_t>(&value);
  return stored != nullptr ? *stored : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) {
  Lock lock(*this);
  const Value value = Lookup(key);
  const float* stored = std::get_if<float>(&value);
  return stored != nullptr ? *stored : def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) {
  Lock lock(*this);
  Value value = Lookup(key);
  std::string* stored = std::get_if<std::string>(&value);
  return stored != nullptr ? std::move(*stored) : def;
}

bool PrefsStore::HasKey(const std::string& key) {
  Lock lock(*this);
  return !std::holds_alternative<Deleted>(Lookup(key));
}

void PrefsStore::SetInt(const std::string& key, int32_t value) {
  Lock lock(*this);
  Write(key, value);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  Lock lock(*this);
  Write(key, value);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  Lock lock(*this);
  Write(key, value);
}

void PrefsStore::DeleteKey(const std::string& key) {
  Lock lock(*this);
  Write(key, Deleted{});
}

void PrefsStore::DeleteAll() {
  Lock lock(*this);
  unsaved_.clear();
  unsavedDeleteAll_ = true;
  FlushUnsaved();
}

void PrefsStore::Save() {
  Lock lock(*this);
  FlushUnsaved();
}

bool PrefsStore::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return unsavedDeleteAll_ || !unsaved_.empty();
}

PrefsStore::Value PrefsStore::Lookup(const std::string& key) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (unsavedDeleteAll_ || select_ == nullptr) return Deleted{};

  Value value = Deleted{};
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    // A value that does not match its kind (an edited file) reads as absent.
    const int type = sqlite3_column_type(select_, 1);
    switch (sqlite3_column_int(select_, 0)) {
      case kInt: {
        const sqlite3_int64 stored = sqlite3_column_int64(select_, 1);
        if (type == SQLITE_INTEGER && stored >= std::numeric_limits<int32_t>::min() &&
            stored <= std::numeric_limits<int32_t>::max()) {
          value = static_cast<int32_t>(stored);
        }
        break;
      }
      case kFloat:
        // SQLite stores a NaN as NULL.
        if (type == SQLITE_FLOAT) value = static_cast<float>(sqlite3_column_double(select_, 1));
        if (type == SQLITE_NULL) value = std::numeric_limits<float>::quiet_NaN();
        break;
      case kString:
        if (type == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
          value =
              std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
        }
        break;
      default:
        break;
    }
  } else if (rc != SQLITE_DONE) {
    ReportFailure(rc, "read '" + key + "'", "the default is used");
  }
  Release(select_);
  return value;
}

void PrefsStore::Write(const std::string& key, Value value) {
  if (unsaved_.empty() && !unsavedDeleteAll_) {
    if (!WriteToFile(key, value)) unsaved_[key] = std::move(value);
    return;
  }
  // Earlier changes are waiting: this one joins them, and all are retried in one transaction.
  unsaved_[key] = std::move(value);
  FlushUnsaved();
}

bool PrefsStore::WriteToFile(const std::string& key, const Value& value) {
  if (upsert_ == nullptr) return false;
  const bool erase = std::holds_alternative<Deleted>(value);
  sqlite3_stmt* statement = erase ? erase_ : upsert_;
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK && !erase) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      rc = sqlite3_bind_int(statement, 2, kInt);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      rc = sqlite3_bind_int(statement, 2, kFloat);
      if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement, 3, *f);
    } else {
      rc = sqlite3_bind_int(statement, 2, kString);
      if (rc == SQLITE_OK) rc = BindText(statement, 3, std::get<std::string>(value));
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) ReportFailure(rc, "save '" + key + "'", nullptr);
  Release(statement);
  return rc == SQLITE_DONE;
}

bool PrefsStore::FlushUnsaved() {
  if (unsaved_.empty() && !unsavedDeleteAll_) return true;
  if (db_ == nullptr) return false;
  const bool recovering = !reportedFailures_.empty();

  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) ReportFailure(rc, "save changes", nullptr);
  if (ok && unsavedDeleteAll_) {
    rc = sqlite3_step(eraseAll_);
    ok = rc == SQLITE_DONE;
    if (!ok) ReportFailure(rc, "delete every key", nullptr);
    Release(eraseAll_);
  }
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = WriteToFile(it->first, it->second);
  if (ok) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    ok = rc == SQLITE_OK;
    if (!ok) ReportFailure(rc, "save changes", nullptr);
  }
  if (!ok) {
    // A failed statement may already have rolled the transaction back.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  unsaved_.clear();
  unsavedDeleteAll_ = false;
  reportedFailures_.clear();
  if (recovering) {
    pendingLog_.emplace_back(LogLevel::Info,
                             "preference store " + path_ + ": changes kept in memory are saved now");
  }
  return true;
}

void PrefsStore::ReportFailure(int code, const std::string& what, const char* consequence) {
  // Once per kind of failure (reads apart from writes): a full disk fails every write, and one
  // line says it all.
  const int kind = (code & 0xff) | (consequence != nullptr ? 0x100 : 0);
  if (!reportedFailures_.insert(kind).second) return;
  std::string line = "preference store " + path_ + ": could not " + what + ": " +
                     Reason(db_, code, inMemory_ ? "" : path_) + "; ";
  line += consequence != nullptr
              ? consequence
              : "changes are kept in memory for this run and saved once writing works again";
  pendingLog_.emplace_back(LogLevel::Error, std::move(line));
}

}  // namespace engine

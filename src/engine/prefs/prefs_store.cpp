// Preference store on SQLite: one row per key with its kind, one transaction per write, WAL
// with synchronous=FULL so a killed process keeps every committed value and writes never stall
// on a checkpoint.
#include "engine/prefs/prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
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

// Where an unreadable file at `path` goes: beside it, named with the time (UTC) it was found,
// and a number when that name is taken.
std::string AsideName(const std::string& path) {
  const time_t now = time(nullptr);
  tm utc{};
  char stamp[32] = "unknown-time";
  if (gmtime_r(&now, &utc) != nullptr) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".unreadable-" + stamp;
  std::error_code ec;
  std::string name = base;
  for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

// Moves the file and its journal companions to `aside`; SQLite finds them by the main name.
bool MoveAside(const std::string& path, const std::string& aside, std::string* reason) {
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    *reason = "could not move it to " + aside + " (" + ec.message() + ")";
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (std::filesystem::exists(path + suffix, ec)) std::filesystem::rename(path + suffix, aside + suffix, ec);
  }
  return true;
}

}  // namespace

PrefsStore::Batch::Batch(Batch&& other) noexcept : store_(other.store_), outermost_(other.outermost_) {
  other.store_ = nullptr;
}

PrefsStore::Batch::~Batch() {
  if (store_ != nullptr) store_->EndBatch(false, outermost_);
}

bool PrefsStore::Batch::Commit() {
  PrefsStore* store = std::exchange(store_, nullptr);
  return store != nullptr && store->EndBatch(true, outermost_);
}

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

  std::string keptAside;
  // Twice at most: a file found unreadable is moved aside and a fresh one made in its place.
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(filename.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = Reason(db, rc, inMemory ? "" : path);
      sqlite3_close_v2(db);
      return fail(reason);
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(path, inMemory, db));
    if (!inMemory) {
      std::string problem;
      const Recognition seen = store->Recognise(&problem);
      if (seen == Recognition::Unknown) return fail(problem);
      if (seen == Recognition::Foreign) {
        store.reset();  // closed before the file moves
        if (attempt > 0) return fail("the fresh file made in its place " + problem);
        keptAside = AsideName(path);
        std::string moveProblem;
        if (!MoveAside(path, keptAside, &moveProblem)) return fail(problem + ", and it " + moveProblem);
        Log::Warning("preference store " + path + ": " + problem + "; it is kept as " + keptAside +
                     " and a new store is started");
        continue;
      }
    }
    std::string reason;
    if (!store->Configure(&reason)) return fail(reason);
    store->keptAside_ = keptAside;
    return store;
  }
  return fail("it could not be replaced");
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

PrefsStore::Recognition PrefsStore::Recognise(std::string* problem) {
  // Reads only, and no checkpoint when closing: nothing in a file may change before it is
  // known to be ours.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  auto failed = [&](int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB) {
      *problem = "it is not a database";
      return Recognition::Foreign;
    }
    if (primary == SQLITE_CORRUPT) {
      *problem = "it is damaged (" + Reason(db_, rc) + ")";
      return Recognition::Foreign;
    }
    *problem = Reason(db_, rc, path_);
    return Recognition::Unknown;
  };
  auto query = [&](const char* sql, auto&& onRow) -> int {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) onRow(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  auto text = [](sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(t != nullptr ? t : "");
  };

  bool hasPrefs = false;
  std::string others;
  int rc = query("SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* row) {
    const std::string name = text(row, 1);
    if (text(row, 0) == "table" && name == "prefs") {
      hasPrefs = true;
    } else if (!name.starts_with("sqlite_")) {
      others += (others.empty() ? "" : ", ") + name;
    }
  });
  if (rc != SQLITE_OK) return failed(rc);
  if (!hasPrefs) {
    if (others.empty()) {  // empty: a new store
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
      return Recognition::Ours;
    }
    *problem = "it is another program's database (it holds " + others + ")";
    return Recognition::Foreign;
  }
  std::string columns;
  rc = query("PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) { columns += (columns.empty() ? "" : ",") + text(row, 1); });
  if (rc != SQLITE_OK) return failed(rc);
  if (columns != "key,kind,value") {
    *problem = "its prefs table is not a preference store's (columns " + columns + ")";
    return Recognition::Foreign;
  }
  std::string check;
  rc = query("PRAGMA quick_check(1)", [&](sqlite3_stmt* row) { check = text(row, 0); });
  if (rc != SQLITE_OK) return failed(rc);
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    *problem = "it is damaged (" + check + ")";
    return Recognition::Foreign;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Recognition::Ours;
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
  if (batchDepth_ > 0) {
    batch_.clear();
    batchDeleteAll_ = true;
    return;
  }
  unsaved_.clear();
  unsavedDeleteAll_ = true;
  if (!FlushUnsaved()) failedWrites_.fetch_add(1, std::memory_order_relaxed);
}

void PrefsStore::Save() {
  Lock lock(*this);
  FlushUnsaved();
}

bool PrefsStore::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return unsavedDeleteAll_ || !unsaved_.empty();
}

int64_t PrefsStore::unsavedCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int64_t>(unsaved_.size()) + (unsavedDeleteAll_ ? 1 : 0);
}

PrefsStore::Batch PrefsStore::BeginBatch() {
  Lock lock(*this);
  ++batchDepth_;
  return Batch(this, batchDepth_ == 1);
}

bool PrefsStore::EndBatch(bool commit, bool outermost) {
  Lock lock(*this);
  if (!outermost) {
    // A joined batch: the outermost one commits or drops its changes with its own.
    if (batchDepth_ > 1) --batchDepth_;
    return true;
  }
  batchDepth_ = 0;
  std::map<std::string, Value> changes = std::move(batch_);
  batch_.clear();
  const bool deleteAll = std::exchange(batchDeleteAll_, false);
  if (!commit) return false;
  if (changes.empty() && !deleteAll) return true;
  // Joined to any changes still waiting from a failed write: FlushUnsaved writes them all in
  // one transaction, and keeps them all in memory if that fails.
  if (deleteAll) {
    unsaved_.clear();
    unsavedDeleteAll_ = true;
  }
  for (auto& [key, value] : changes) unsaved_[key] = std::move(value);
  if (FlushUnsaved()) return true;
  failedWrites_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

void PrefsStore::InjectFault(int64_t n, Fault fault) {
  Lock lock(*this);
  faultAt_ = n > 0 ? writes_ + n : 0;
  fault_ = fault;
}

int64_t PrefsStore::writeCount() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

int PrefsStore::NextWriteFault() {
  ++writes_;
  if (faultAt_ == 0 || writes_ != faultAt_) return 0;
  faultAt_ = 0;
  return fault_ == Fault::Abort ? 2 : 1;
}

void PrefsStore::Stop() {
  // Closing with a transaction open rolls it back, as a killed process's is on the next open.
  for (sqlite3_stmt** statement : {&select_, &upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  stopped_ = true;
}

std::optional<PrefsStore::RawValue> PrefsStore::GetRaw(const std::string& key) {
  Lock lock(*this);
  const Value* pending = nullptr;
  bool gone = false;
  if (batchDepth_ > 0) {
    if (auto it = batch_.find(key); it != batch_.end()) pending = &it->second;
    gone = batchDeleteAll_;
  }
  if (pending == nullptr && !gone) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) pending = &it->second;
    gone = unsavedDeleteAll_;
  }
  if (pending != nullptr) {
    RawValue row;
    if (const int32_t* i = std::get_if<int32_t>(pending)) {
      row = {kInt, int64_t{*i}};
    } else if (const float* f = std::get_if<float>(pending)) {
      row = {kFloat, double{*f}};
    } else if (const std::string* t = std::get_if<std::string>(pending)) {
      row = {kString, *t};
    } else {
      return std::nullopt;
    }
    return row;
  }
  if (gone) return std::nullopt;
  RawValue row;
  if (!ReadRow(key, row)) return std::nullopt;
  return row;
}

bool PrefsStore::ReadRow(const std::string& key, RawValue& row) {
  if (select_ == nullptr) return false;
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  const bool found = rc == SQLITE_ROW;
  if (found) {
    row.kind = sqlite3_column_int64(select_, 0);
    switch (sqlite3_column_type(select_, 1)) {
      case SQLITE_INTEGER:
        row.value = static_cast<int64_t>(sqlite3_column_int64(select_, 1));
        break;
      case SQLITE_FLOAT:
        row.value = sqlite3_column_double(select_, 1);
        break;
      case SQLITE_BLOB:
        row.blob = true;
        [[fallthrough]];
      case SQLITE_TEXT: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_, 1));
        row.value = std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
        break;
      }
      default:
        row.value = std::monostate{};
        break;
    }
  } else if (rc != SQLITE_DONE) {
    ReportFailure(rc, "read '" + key + "'", "the default is used");
    // A value that could not be read may still be in the file; a set made from the default
    // read instead must not write over it. Contention passes; anything else stops the writes.
    const int primary = rc & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) readFailed_ = true;
  }
  Release(select_);
  return found;
}

PrefsStore::Value PrefsStore::Lookup(const std::string& key) {
  if (batchDepth_ > 0) {
    if (auto it = batch_.find(key); it != batch_.end()) return it->second;
    if (batchDeleteAll_) return Deleted{};
  }
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (unsavedDeleteAll_) return Deleted{};

  RawValue row;
  if (!ReadRow(key, row)) return Deleted{};
  // A value that does not match its kind (an edited file) reads as absent.
  switch (row.kind) {
    case kInt:
      if (const int64_t* stored = std::get_if<int64_t>(&row.value);
          stored != nullptr && *stored >= std::numeric_limits<int32_t>::min() &&
          *stored <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(*stored);
      }
      break;
    case kFloat:
      if (const double* stored = std::get_if<double>(&row.value)) return static_cast<float>(*stored);
      // SQLite stores a NaN as NULL.
      if (std::holds_alternative<std::monostate>(row.value)) return std::numeric_limits<float>::quiet_NaN();
      break;
    case kString:
      if (std::string* stored = std::get_if<std::string>(&row.value); stored != nullptr && !row.blob) {
        return std::move(*stored);
      }
      break;
    default:
      break;
  }
  return Deleted{};
}

void PrefsStore::Write(const std::string& key, Value value) {
  if (batchDepth_ > 0) {
    batch_[key] = std::move(value);
    return;
  }
  if (unsaved_.empty() && !unsavedDeleteAll_ && !readFailed_) {
    if (!WriteToFile(key, value)) {
      unsaved_[key] = std::move(value);
      failedWrites_.fetch_add(1, std::memory_order_relaxed);
    }
    return;
  }
  // Earlier changes are waiting: this one joins them, and all are retried in one transaction.
  unsaved_[key] = std::move(value);
  if (!FlushUnsaved()) failedWrites_.fetch_add(1, std::memory_order_relaxed);
}

bool PrefsStore::WriteToFile(const std::string& key, const Value& value) {
  if (upsert_ == nullptr) return false;
  if (const int fault = NextWriteFault(); fault != 0) {
    if (fault == 2) {
      Stop();
    } else {
      ReportFailure(SQLITE_FULL, "save '" + key + "'", nullptr);
    }
    return false;
  }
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
  if (readFailed_) {
    if (!reportedReadStop_) {
      reportedReadStop_ = true;
      pendingLog_.emplace_back(LogLevel::Error, "preference store " + path_ +
                                                    ": a value could not be read, so nothing more is written to "
                                                    "the file this run; changes are kept in memory only");
    }
    return false;
  }
  const bool recovering = !reportedFailures_.empty();

  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) ReportFailure(rc, "save changes", nullptr);
  if (ok && unsavedDeleteAll_) {
    const int fault = NextWriteFault();
    rc = fault == 0 ? sqlite3_step(eraseAll_) : SQLITE_FULL;
    if (fault == 2) {
      Stop();
      return false;
    }
    ok = rc == SQLITE_DONE;
    if (!ok) ReportFailure(rc, "delete every key", nullptr);
    Release(eraseAll_);
  }
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = WriteToFile(it->first, it->second);
  if (stopped_) return false;
  if (ok) {
    const int fault = NextWriteFault();
    if (fault == 2) {
      Stop();
      return false;
    }
    rc = fault == 0 ? sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) : SQLITE_FULL;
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
  // An injected failure has no message of SQLite's own.
  const std::string reason =
      db_ != nullptr && sqlite3_errcode(db_) == code ? Reason(db_, code, inMemory_ ? "" : path_) : sqlite3_errstr(code);
  std::string line = "preference store " + path_ + ": could not " + what + ": " + reason + "; ";
  line += consequence != nullptr
              ? consequence
              : "changes are kept in memory for this run and saved once writing works again";
  pendingLog_.emplace_back(LogLevel::Error, std::move(line));
}

}  // namespace engine

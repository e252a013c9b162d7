// The preference store: integers, floats and strings by key, kept in an SQLite file that
// survives a crash at any moment. Every set is committed before it returns, unless a batch is
// open: then the sets of the batch are committed together, all or none. Any thread may call.
//
//   {
//     engine::PrefsStore::Batch batch = prefs.BeginBatch();
//     prefs.SetString("Gold", "700");
//     prefs.SetInt("EX", 20);
//     batch.Commit();   // one transaction; without it the store reads as before the batch
//   }
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
 public:
  // A scope whose sets are written in one transaction by Commit. Destroyed without Commit, it
  // drops them and the store reads as before the batch began. A batch begun while another is
  // open joins it: its Commit and its end do nothing, and the outermost batch decides for all.
  class Batch {
   public:
    Batch(Batch&& other) noexcept;
    Batch& operator=(Batch&&) = delete;
    ~Batch();
    // Writes the batch's changes in one transaction. False when that failed: the changes are
    // then kept in memory, as any failed write is, and retried together with the next write.
    bool Commit();

   private:
    friend class PrefsStore;
    Batch(PrefsStore* store, bool outermost) : store_(store), outermost_(outermost) {}
    PrefsStore* store_;
    bool outermost_;
  };
  [[nodiscard]] Batch BeginBatch();

  // Opens (or creates, with its missing parent folders) the store at `path`; ":memory:" gives a
  // store that lives as long as the object. Null, with `error` saying why, when the file cannot
  // be opened for writing. A file that is not a preference store of this game (not a database,
  // damaged, or somebody else's) is never written: it is moved aside to a name beside it with
  // the time in it (keptAside()), and a fresh store is made in its place.
  static std::unique_ptr<PrefsStore> Open(const std::string& path, std::string* error);
  // Open, or after one logged error an in-memory store, so a run always has somewhere to write.
  static std::unique_ptr<PrefsStore> OpenOrFallback(const std::string& path);
  // $XDG_DATA_HOME/skyhull/prefs.sqlite3, else $HOME/.local/share/skyhull/prefs.sqlite3.
  static std::string DefaultPath();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key holds one value of one kind: a getter of another kind answers its default, and a set
  // of another kind replaces both value and kind.
  int32_t GetInt(const std::string& key, int32_t def = 0);
  void SetInt(const std::string& key, int32_t value);
  float GetFloat(const std::string& key, float def = 0.0f);
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& def = "");
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every change is already committed; Save only retries changes whose write failed.
  void Save();

  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }
  // True while some change lives in memory only because writing it to the file failed.
  bool hasUnsavedChanges() const;
  // The changes living in memory only (a DeleteAll counts as one).
  int64_t unsavedCount() const;
  // Writes that failed since the store was opened; a saved retry does not lower it.
  int64_t failedWrites() const { return failedWrites_.load(std::memory_order_relaxed); }
  // Where an unreadable or foreign file found at path() was moved; empty when none was.
  const std::string& keptAside() const { return keptAside_; }

  // A stored row as it is in the file, whatever its kind: for checking values that an older
  // build, another tool or a damaged disk may have left in a shape the getters do not read.
  struct RawValue {
    int64_t kind = 0;  // 0 integer, 1 float, 2 text; anything else is not a kind of ours
    std::variant<std::monostate, int64_t, double, std::string> value;  // a blob reads as text
    bool blob = false;  // the text was stored as a blob
  };
  // Nothing when the key has no row; a change not yet in the file (a batch, a failed write)
  // reads as the row it will write.
  std::optional<RawValue> GetRaw(const std::string& key);

  // Test seam: the store's `n`-th write from now (1 is the next; a row written, a commit) fails
  // as a full disk would, or, with Fault::Abort, the store stops dead before it, as a killed
  // process does: the file keeps what was committed, and nothing more is written or kept.
  enum class Fault { Fail, Abort };
  void InjectFault(int64_t n, Fault fault);
  // Writes attempted since the store was opened (the count InjectFault counts in).
  int64_t writeCount() const;

 private:
  struct Deleted {};
  using Value = std::variant<Deleted, int32_t, float, std::string>;
  class Lock;

  PrefsStore(std::string path, bool inMemory, sqlite3* db);
  // Whether the open file is a store of ours (or empty), somebody else's or unreadable
  // (`problem` says what it is), or could not be looked at (`problem` says why).
  enum class Recognition { Ours, Foreign, Unknown };
  Recognition Recognise(std::string* problem);
  bool Configure(std::string* reason);
  // The injected fault, if the next write is the one it waits for; counts the write.
  int NextWriteFault();
  void Stop();
  bool EndBatch(bool commit, bool outermost);
  bool ReadRow(const std::string& key, RawValue& row);
  Value Lookup(const std::string& key);
  void Write(const std::string& key, Value value);
  bool WriteToFile(const std::string& key, const Value& value);
  bool FlushUnsaved();
  // `consequence` says what a failed read does instead; null for writes.
  void ReportFailure(int code, const std::string& what, const char* consequence);

  std::string path_;
  bool inMemory_;
  sqlite3* db_;
  std::string keptAside_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;

  mutable std::mutex mutex_;
  // Changes whose write failed, newest per key; reads look here before the file, so the running
  // game still sees what it wrote. `unsavedDeleteAll_`: the file's other keys count as gone.
  std::map<std::string, Value> unsaved_;
  bool unsavedDeleteAll_ = false;
  // The open batch's changes (newest per key), read before everything else; depth 0: none.
  int batchDepth_ = 0;
  std::map<std::string, Value> batch_;
  bool batchDeleteAll_ = false;
  std::atomic<int64_t> failedWrites_{0};
  int64_t writes_ = 0;
  int64_t faultAt_ = 0;
  Fault fault_ = Fault::Fail;
  bool stopped_ = false;
  // A read failed for another reason than contention: from then on nothing is written to the
  // file, so what could not be read is never written over.
  bool readFailed_ = false;
  bool reportedReadStop_ = false;
  // Kinds of failure (SQLite's primary code, reads apart) logged since writing last worked.
  std::set<int> reportedFailures_;
  // Log lines are written after the lock is released, so a log listener may use the store.
  std::vector<std::pair<LogLevel, std::string>> pendingLog_;
};

}  // namespace engine

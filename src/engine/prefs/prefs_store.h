// The preference store: integers, floats and strings by key, kept in an SQLite file that
// survives a crash at any moment. Every set is committed before it returns; any thread may call.
#pragma once

#include <cstdint>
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
  // Opens (or creates, with its missing parent folders) the store at `path`; ":memory:" gives a
  // store that lives as long as the object. Null, with `error` saying why, when the file cannot
  // be opened for writing or is not a preference database.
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

  // Changes made all together or not at all (a payment's gold, experience and level): sets
  // while a batch is open are held and written in one transaction by Commit; a batch destroyed
  // without Commit takes them back. A batch begun while another is open joins it: its Commit
  // leaves the writing to the outer one, and its roll-back fails the whole.
  class Batch {
   public:
    Batch(Batch&& other) noexcept;
    Batch& operator=(Batch&&) = delete;
    ~Batch();
    // False when the changes were rolled back (an inner batch gave up) or cannot be written.
    bool Commit();

   private:
    friend class PrefsStore;
    explicit Batch(PrefsStore* store) : store_(store) {}
    PrefsStore* store_;
  };
  Batch BeginBatch();

  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }
  // True while some change lives in memory only because writing it to the file failed.
  bool hasUnsavedChanges() const;

 private:
  struct Deleted {};
  using Value = std::variant<Deleted, int32_t, float, std::string>;
  class Lock;

  PrefsStore(std::string path, bool inMemory, sqlite3* db);
  bool Configure(std::string* reason);
  Value Lookup(const std::string& key);
  void Write(const std::string& key, Value value);
  bool WriteToFile(const std::string& key, const Value& value);
  bool FlushUnsaved();
  // `consequence` says what a failed read does instead; null for writes.
  void ReportFailure(int code, const std::string& what, const char* consequence);

  std::string path_;
  bool inMemory_;
  sqlite3* db_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;

  mutable std::mutex mutex_;
  // Changes whose write failed, newest per key; reads look here before the file, so the running
  // game still sees what it wrote. `unsavedDeleteAll_`: the file's other keys count as gone.
  std::map<std::string, Value> unsaved_;
  bool unsavedDeleteAll_ = false;
  // Kinds of failure (SQLite's primary code, reads apart) logged since writing last worked.
  std::set<int> reportedFailures_;
  // Log lines are written after the lock is released, so a log listener may use the store.
  std::vector<std::pair<LogLevel, std::string>> pendingLog_;
};

}  // namespace engine

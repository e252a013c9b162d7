// The preference store in the browser: IndexedDB through the page's bridge (skyhull_web.js).
// The database is read whole before the game starts, so every get is answered at once from the
// page's view of it; every change updates that view at once and goes out as its own readwrite
// transaction. hasUnsavedChanges() stays true until each transaction has completed, so a change
// counts as stored only once IndexedDB has it; there is no timed sync a reload could outrun.
// A store the browser cannot open or read (none offered, blocked, damaged) fails Open, and
// OpenOrFallback then keeps the run's preferences in memory, as the desktop store does.
#include <emscripten.h>

#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "engine/prefs/prefs_store.h"

extern "C" {
int skyhull_prefs_open(const char* name, int inMemory, char* error, int errorSize);
int skyhull_prefs_close(int handle);
int skyhull_prefs_kind(int handle, const char* key);
double skyhull_prefs_number(int handle, const char* key);
char* skyhull_prefs_string(int handle, const char* key);
void skyhull_prefs_set(int handle, const char* key, int kind, double number, const char* text);
void skyhull_prefs_delete_all(int handle);
int skyhull_prefs_unsaved(int handle);
void skyhull_prefs_retry(int handle);
void skyhull_prefs_begin(int handle);
int skyhull_prefs_end(int handle, int commit);
}

namespace engine {

namespace {

enum Kind : int { kDelete = -1, kInt = 0, kFloat = 1, kString = 2 };

// The bridge's handle of each open store (the class keeps no field for it on this target).
std::unordered_map<const PrefsStore*, int>& Handles() {
  static std::unordered_map<const PrefsStore*, int> handles;
  return handles;
}

int HandleOf(const PrefsStore* store) {
  auto it = Handles().find(store);
  return it != Handles().end() ? it->second : -1;
}

}  // namespace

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
  char reason[512] = {0};
  const int handle = skyhull_prefs_open(path.c_str(), inMemory ? 1 : 0, reason, sizeof reason);
  if (handle < 0) return fail(reason);
  std::unique_ptr<PrefsStore> store(new PrefsStore(path, inMemory, nullptr));
  Handles()[store.get()] = handle;
  return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenOrFallback(const std::string& path) {
  std::string error;
  if (auto store = Open(path, &error)) return store;
  Log::Error(error + "; this run keeps its preferences in memory only");
  auto store = Open(":memory:", &error);
  if (!store) {
    Log::Error(error);
    store.reset(new PrefsStore(":memory:", true, nullptr));
  }
  return store;
}

// The IndexedDB database the page reads before the game starts.
std::string PrefsStore::DefaultPath() { return "skyhull"; }

PrefsStore::PrefsStore(std::string path, bool inMemory, sqlite3* db)
    : path_(std::move(path)), inMemory_(inMemory), db_(db) {}

PrefsStore::~PrefsStore() {
  const int handle = HandleOf(this);
  if (handle < 0) return;
  skyhull_prefs_retry(handle);
  const int lost = skyhull_prefs_close(handle);
  Handles().erase(this);
  if (lost > 0) {
    Log::Error("preference store " + path_ + ": " + std::to_string(lost) +
               " change(s) could not be sent to the browser's store and are lost");
  }
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) {
  Lock lock(*this);
  const int handle = HandleOf(this);
  if (handle < 0 || skyhull_prefs_kind(handle, key.c_str()) != kInt) return def;
  return static_cast<int32_t>(skyhull_prefs_number(handle, key.c_str()));
}

float PrefsStore::GetFloat(const std::string& key, float def) {
  Lock lock(*this);
  const int handle = HandleOf(this);
  if (handle < 0 || skyhull_prefs_kind(handle, key.c_str()) != kFloat) return def;
  return static_cast<float>(skyhull_prefs_number(handle, key.c_str()));
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) {
  Lock lock(*this);
  const int handle = HandleOf(this);
  if (handle < 0) return def;
  char* text = skyhull_prefs_string(handle, key.c_str());
  if (text == nullptr) return def;
  std::string value(text);
  std::free(text);
  return value;
}

bool PrefsStore::HasKey(const std::string& key) {
  Lock lock(*this);
  const int handle = HandleOf(this);
  return handle >= 0 && skyhull_prefs_kind(handle, key.c_str()) >= 0;
}

void PrefsStore::SetInt(const std::string& key, int32_t value) {
  Lock lock(*this);
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_set(handle, key.c_str(), kInt, value, nullptr);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  Lock lock(*this);
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_set(handle, key.c_str(), kFloat, value, nullptr);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  Lock lock(*this);
  // The bridge reads C strings: text up to an embedded NUL is what a browser string can hold.
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_set(handle, key.c_str(), kString, 0, value.c_str());
}

void PrefsStore::DeleteKey(const std::string& key) {
  Lock lock(*this);
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_set(handle, key.c_str(), kDelete, 0, nullptr);
}

void PrefsStore::DeleteAll() {
  Lock lock(*this);
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_delete_all(handle);
}

void PrefsStore::Save() {
  Lock lock(*this);
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_retry(handle);
}

// A batch is one IndexedDB transaction: Commit hands it over whole, and hasUnsavedChanges()
// stays true until it has completed.
PrefsStore::Batch PrefsStore::BeginBatch() {
  Lock lock(*this);
  if (const int handle = HandleOf(this); handle >= 0) skyhull_prefs_begin(handle);
  // The page's bridge counts the nesting itself: every batch begins and ends one level there.
  return Batch(HandleOf(this) >= 0 ? this : nullptr, true);
}

PrefsStore::Batch::Batch(Batch&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), outermost_(other.outermost_) {}

PrefsStore::Batch::~Batch() {
  if (store_ == nullptr) return;
  Lock lock(*store_);
  if (const int handle = HandleOf(store_); handle >= 0) skyhull_prefs_end(handle, 0);
}

bool PrefsStore::Batch::Commit() {
  if (store_ == nullptr) return false;
  PrefsStore* store = std::exchange(store_, nullptr);
  Lock lock(*store);
  const int handle = HandleOf(store);
  return handle >= 0 && skyhull_prefs_end(handle, 1) != 0;
}

bool PrefsStore::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  const int handle = HandleOf(this);
  return handle >= 0 && skyhull_prefs_unsaved(handle) > 0;
}

int64_t PrefsStore::unsavedCount() const {
  std::lock_guard lock(mutex_);
  const int handle = HandleOf(this);
  return handle >= 0 ? skyhull_prefs_unsaved(handle) : 0;
}

std::optional<PrefsStore::RawValue> PrefsStore::GetRaw(const std::string& key) {
  Lock lock(*this);
  const int handle = HandleOf(this);
  if (handle < 0) return std::nullopt;
  RawValue row;
  switch (skyhull_prefs_kind(handle, key.c_str())) {
    case kInt:
      row.kind = 0;
      row.value = static_cast<int64_t>(skyhull_prefs_number(handle, key.c_str()));
      return row;
    case kFloat:
      row.kind = 1;
      row.value = skyhull_prefs_number(handle, key.c_str());
      return row;
    case kString: {
      char* text = skyhull_prefs_string(handle, key.c_str());
      if (text == nullptr) return std::nullopt;
      row.kind = 2;
      row.value = std::string(text);
      std::free(text);
      return row;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine

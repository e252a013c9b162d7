// Fuzzes the decoding of stored preference values: rows of any kind tag and any SQLite type
// (as an edited or damaged file holds them) are written straight into a store file, which is
// then read through the store's getters and the typed stored values the game uses.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "storage/s_values.h"
#include "storage/storage_base.h"

namespace {

// StorageBase over one store, without an engine.
class DirectStorage : public OrvBasic::Common::StorageBase {
 public:
  explicit DirectStorage(engine::PrefsStore& store) : store_(store) {}
  void SetInt(const std::string& key, int32_t v) override { store_.SetInt(key, v); }
  void SetFloat(const std::string& key, float v) override { store_.SetFloat(key, v); }
  void SetSrting(const std::string& key, const std::string& v) override { store_.SetString(key, v); }
  int32_t GetInt(const std::string& key, int32_t def) override { return store_.GetInt(key, def); }
  float GetFloat(const std::string& key, float def) override { return store_.GetFloat(key, def); }
  std::string GetSrting(const std::string& key, const std::string& def) override { return store_.GetString(key, def); }
  void Delete(const std::string& key) override { store_.DeleteKey(key); }
  void Save() override { store_.Save(); }

 private:
  engine::PrefsStore& store_;
};

// Reads the input as rows: [kind][type][length][bytes...], the key being the row's index.
void WriteRows(sqlite3* db, const uint8_t* data, size_t size) {
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  size_t at = 0;
  for (int row = 0; row < 8 && at + 3 <= size; ++row) {
    const int kind = static_cast<int8_t>(data[at]);
    const int type = data[at + 1] % 5;
    size_t length = data[at + 2];
    at += 3;
    length = std::min(length, size - at);
    const std::string key = "k" + std::to_string(row);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, kind);
    int64_t integer = 0;
    double real = 0;
    std::memcpy(&integer, data + at, std::min(length, sizeof integer));
    std::memcpy(&real, data + at, std::min(length, sizeof real));
    switch (type) {
      case 0: sqlite3_bind_int64(insert, 3, integer); break;
      case 1: sqlite3_bind_double(insert, 3, real); break;
      case 2: sqlite3_bind_text(insert, 3, reinterpret_cast<const char*>(data + at), static_cast<int>(length), SQLITE_TRANSIENT); break;
      case 3: sqlite3_bind_blob(insert, 3, data + at, static_cast<int>(length), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
    at += length;
  }
  sqlite3_finalize(insert);
}

// tmpfs: the store syncs every commit, which costs nothing there.
const std::string& StorePath() {
  static const std::string path = "/dev/shm/skyhull-prefs-fuzz-" + std::to_string(getpid()) + ".sqlite3";
  return path;
}

void RemoveStore() {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((StorePath() + suffix).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The path first, so that it outlives the clean-up at exit.
  static const bool cleanUp = [] {
    StorePath();
    return std::atexit(RemoveStore) == 0;
  }();
  (void)cleanUp;
  const std::string& path = StorePath();
  RemoveStore();
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
  WriteRows(db, data, size);
  sqlite3_close(db);

  std::string error;
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::Open(path, &error);
  if (!store) return 0;
  DirectStorage storage(*store);
  for (int row = 0; row < 8; ++row) {
    const std::string key = "k" + std::to_string(row);
    store->HasKey(key);
    store->GetInt(key, 1);
    store->GetFloat(key, 1.0f);
    store->GetString(key, "d");
    OrvBasic::Common::SLong gold;
    gold.Init(storage, key);
    OrvBasic::Common::SInt level;
    level.Init(storage, key);
    OrvBasic::Common::SFloat ratio;
    ratio.Init(storage, key);
    OrvBasic::Common::SString name;
    name.Init(storage, key);
  }
  return 0;
}

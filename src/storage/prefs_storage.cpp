// PrefsStorage: each operation maps to the preference store's operation of the same kind.
#include "storage/prefs_storage.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"

namespace OrvBasic::Common {

// Forwards typed reads, writes, deletes and saves to the preference store, which Store() looks up
// anew for each call and never keeps. When Store() returns null, reads hand back the caller's
// default and the other operations do nothing, so callers get no sign of a lost write beyond the
// one logged error.
engine::PrefsStore* PrefsStorage::Store() {
  engine::Engine* run = engine::Engine::TryGet();
  if (run != nullptr) return &run->prefs();
  // A stored value used outside a run is a programming error; one line is enough to find it.
  if (!reportedNoEngine_) {
    // Never reset, so this object stays silent if the engine stops again after a later run.
    reportedNoEngine_ = true;
    engine::Log::Error("PrefsStorage: no engine is running; stored values read defaults and write nothing");
  }
  return nullptr;
}

void PrefsStorage::SetInt(const std::string& key, int32_t v) {
  if (engine::PrefsStore* store = Store()) store->SetInt(key, v);
}

void PrefsStorage::SetFloat(const std::string& key, float v) {
  if (engine::PrefsStore* store = Store()) store->SetFloat(key, v);
}

// The spelling must match the StorageBase method it overrides; only the engine's store says
// SetString.
void PrefsStorage::SetSrting(const std::string& key, const std::string& v) {
  if (engine::PrefsStore* store = Store()) store->SetString(key, v);
}

int32_t PrefsStorage::GetInt(const std::string& key, int32_t def) {
  engine::PrefsStore* store = Store();
  return store != nullptr ? store->GetInt(key, def) : def;
}

float PrefsStorage::GetFloat(const std::string& key, float def) {
  engine::PrefsStore* store = Store();
  return store != nullptr ? store->GetFloat(key, def) : def;
}

std::string PrefsStorage::GetSrting(const std::string& key, const std::string& def) {
  engine::PrefsStore* store = Store();
  return store != nullptr ? store->GetString(key, def) : def;
}

void PrefsStorage::Delete(const std::string& key) {
  engine::PrefsStore* store = Store();
  // Deleting an absent key ends here and never reaches DeleteKey.
  if (store != nullptr && store->HasKey(key)) store->DeleteKey(key);
}

void PrefsStorage::Save() {
  // The setters above do not call this, so flushing is left to the caller.
  if (engine::PrefsStore* store = Store()) store->Save();
}

}  // namespace OrvBasic::Common

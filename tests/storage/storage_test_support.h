// Helpers for the stored-value tests: a store that records what was written through it, and a
// preference file in a temporary folder for runs that must survive a reopen.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "storage/prefs_storage.h"
#include "support/engine_fixture.h"

namespace storage_test {

// Passes everything to the preference store and remembers every write and deletion.
class RecordingStorage : public OrvBasic::Common::StorageBase {
 public:
  void SetInt(const std::string& key, int32_t v) override {
    Wrote(key);
    inner.SetInt(key, v);
  }
  void SetFloat(const std::string& key, float v) override {
    Wrote(key);
    inner.SetFloat(key, v);
  }
  void SetSrting(const std::string& key, const std::string& v) override {
    Wrote(key);
    inner.SetSrting(key, v);
  }
  int32_t GetInt(const std::string& key, int32_t def) override { return inner.GetInt(key, def); }
  float GetFloat(const std::string& key, float def) override { return inner.GetFloat(key, def); }
  std::string GetSrting(const std::string& key, const std::string& def) override { return inner.GetSrting(key, def); }
  void Delete(const std::string& key) override {
    log.push_back("delete " + key);
    inner.Delete(key);
  }
  void Save() override { inner.Save(); }

  std::vector<std::string> log;   // "set K" and "delete K", in order
  std::set<std::string> written;  // every key ever set

 private:
  void Wrote(const std::string& key) {
    log.push_back("set " + key);
    written.insert(key);
  }
  OrvBasic::Common::PrefsStorage inner;
};

inline engine::PrefsStore& Prefs() { return engine::Engine::Get().prefs(); }

// A fresh folder under gtest's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "storage_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  engine::EngineOptions EngineOnFile() const {
    engine::EngineOptions o = skyhull_test::HeadlessOptions();
    o.prefsPath = path_ + "/prefs.sqlite3";
    return o;
  }

 private:
  std::string path_;
};

}  // namespace storage_test

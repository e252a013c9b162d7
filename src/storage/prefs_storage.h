// PrefsStorage: StorageBase over the engine's preference store. It asks the current engine for
// its store on every call, so one object serves any number of engine runs one after another.
#pragma once

#include "storage/storage_base.h"

namespace engine {
class PrefsStore;
}

namespace OrvBasic::Common {

class PrefsStorage : public StorageBase {
 public:
  void SetInt(const std::string& key, int32_t v) override;
  void SetFloat(const std::string& key, float v) override;
  void SetSrting(const std::string& key, const std::string& v) override;
  int32_t GetInt(const std::string& key, int32_t def) override;
  float GetFloat(const std::string& key, float def) override;
  std::string GetSrting(const std::string& key, const std::string& def) override;
  // Removes the key only when the store has it.
  void Delete(const std::string& key) override;
  void Save() override;

 private:
  // The current engine's store; null, with one error logged, when no engine is running.
  engine::PrefsStore* Store();

  bool reportedNoEngine_ = false;
};

}  // namespace OrvBasic::Common

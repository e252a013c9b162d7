// StorageBase: the key-value store the stored values write to. One implementation sits on the
// engine's preference store (PrefsStorage); tests and tools may supply their own.
#pragma once

#include <cstdint>
#include <string>

namespace OrvBasic::Common {

class StorageBase {
 public:
  virtual ~StorageBase() = default;

  virtual void SetInt(const std::string& key, int32_t v) = 0;
  virtual void SetFloat(const std::string& key, float v) = 0;
  virtual void SetSrting(const std::string& key, const std::string& v) = 0;
  // The stored value, or `def` when the key is absent (or holds another kind).
  virtual int32_t GetInt(const std::string& key, int32_t def) = 0;
  virtual float GetFloat(const std::string& key, float def) = 0;
  virtual std::string GetSrting(const std::string& key, const std::string& def) = 0;
  virtual void Delete(const std::string& key) = 0;
  // Flushes writes to persistent storage; a store that commits every write may do nothing.
  virtual void Save() = 0;
};

}  // namespace OrvBasic::Common

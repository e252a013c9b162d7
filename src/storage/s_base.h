// SBase: a value bound to one key of a StorageBase. Binding loads it; after that memory and
// store change together. The store must outlive every value bound to it.
#pragma once

#include <string>

#include "storage/storage_base.h"

namespace OrvBasic::Common {

class SBase {
 public:
  SBase() = default;
  virtual ~SBase() = default;
  // A bound value is known by address (records hold their fields, lists their nodes).
  SBase(const SBase&) = delete;
  SBase& operator=(const SBase&) = delete;

  // Binds to `store` and `key` and loads (OnInit). Binding again to another key reloads.
  void Init(StorageBase& store, std::string key);
  // Flushes the store; writes themselves already happened when the value changed.
  void Save();

  const std::string& Key() const { return key; }

  virtual void OnInit() { Read(); }
  // Writes the value in memory under the key.
  virtual void Write() = 0;
  // Loads the value from the key (its default when absent).
  virtual void Read() = 0;
  // Removes the key (and every key under it) and falls back to the default.
  virtual void Delete() = 0;

 protected:
  // Null until bound: an unbound value lives in memory only.
  StorageBase* sb = nullptr;
  std::string key;
};

}  // namespace OrvBasic::Common

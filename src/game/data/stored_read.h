// The progression's stored values are read from the preference store on every use, so a store
// cleared by the tuning panel is seen at once. They bind to their key on first use, because a
// table may be loaded before the engine whose store they read starts.
#pragma once

#include "storage/storage_base.h"

template <class V>
V& ReadStored(V& stored, OrvBasic::Common::StorageBase& store, const char* key) {
  if (stored.Key().empty()) {
    stored.Init(store, key);  // binding reads
  } else {
    stored.Read();
  }
  return stored;
}

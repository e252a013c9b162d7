// SBase: binding to a store and key.
#include "storage/s_base.h"

#include <utility>

namespace OrvBasic::Common {

void SBase::Init(StorageBase& store, std::string newKey) {
  sb = &store;
  key = std::move(newKey);
  OnInit();
}

void SBase::Save() {
  if (sb != nullptr) sb->Save();
}

}  // namespace OrvBasic::Common

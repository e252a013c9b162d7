// IcVorConfig: the configuration asset of the in-house collection back-end: the number that
// names this game to the collection service, where messages go, and the package identifier
// every message carries.
#pragma once

#include <cstdint>
#include <string>

#include "analytics/ic_config_base.h"

namespace IC::IcVor {

class IcVorConfig : public InformationCollection::ICConfigBase {
 public:
  static constexpr const char* kIcMgrPath = "IC.IcVor.IcVorMgr";
  // The engine reports no application identifier, so the asset carries it.
  static constexpr const char* kDefaultPackageName = "com.skyhull.game";

  int32_t TypeID = 0;
  // The collection service's address. There is no built-in one: empty means nothing is posted.
  std::string Url;
  std::string PackageName = kDefaultPackageName;

  std::string IcMgrPath() const override { return kIcMgrPath; }
};

}  // namespace IC::IcVor

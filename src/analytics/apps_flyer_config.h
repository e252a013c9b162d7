// AppsFlyerConfig: the attribution back-end's configuration asset: the application ids and the
// developer key the attribution SDK is started with.
#pragma once

#include <string>

#include "analytics/ic_config_base.h"

namespace IC::AppsFlyer {

class AppsFlyerConfig : public InformationCollection::ICConfigBase {
 public:
  static constexpr const char* kIcMgrPath = "IC.AppsFlyer.AppsFlyerMgr";

  std::string AndroidAppID;
  std::string IOSAppID;
  std::string AppsFlyerKey;

  std::string IcMgrPath() const override { return kIcMgrPath; }
};

}  // namespace IC::AppsFlyer

// FacebookAnalyticsConfig: the social-network analytics back-end's configuration asset. It has
// no fields of its own: the SDK keeps its application id in its own settings.
#pragma once

#include <string>

#include "analytics/ic_config_base.h"

namespace IC::Analytics {

class FacebookAnalyticsConfig : public InformationCollection::ICConfigBase {
 public:
  static constexpr const char* kIcMgrPath = "IC.Analytics.FacebookAnalyticsMgr";

  std::string IcMgrPath() const override { return kIcMgrPath; }
};

}  // namespace IC::Analytics

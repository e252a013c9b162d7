// GameAnalyticsConfig: the game-analytics back-end's configuration asset. It has no fields of
// its own: the SDK keeps its game keys in its own settings.
#pragma once

#include <string>

#include "analytics/ic_config_base.h"

namespace GameAnalyticsNS {

class GameAnalyticsConfig : public InformationCollection::ICConfigBase {
 public:
  static constexpr const char* kIcMgrPath = "GameAnalyticsNS.GameAnalyticsMgr";

  std::string IcMgrPath() const override { return kIcMgrPath; }
};

}  // namespace GameAnalyticsNS

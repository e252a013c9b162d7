// GameConst: the game's constants, and the ad-rule configuration URLs. The ad-rule server's
// host and port are settings (SetADCfgServer; nothing is built in); the path template is fixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PlatformID : int32_t { Google = 1, AppStore = 2, TapTap = 3 };

class GameConst {
 public:
  static constexpr int32_t GameKind = 19;  // the game's number among its maker's titles
  static constexpr PlatformID Platfrom = PlatformID::Google;
  static constexpr const char* kADCfgPath = "/Config/{0}/{1}/ADRuleCfg_{2}.json";

  // The formatted URL list: the first read formats every entry once with {0} = GameKind,
  // {1} = Platfrom and {2} = "Android"; later reads answer the same list. Empty while no
  // server is set.
  static const std::vector<std::string>& ADCfgUrl();

  // The ad-rule server ("host", port), e.g. from the command line or a settings file. Setting
  // it again (or to another server) starts the list over, to be formatted on the next read.
  static void SetADCfgServer(const std::string& host, int32_t port);
  // Back to no server (tests).
  static void ResetADCfgServer();
};

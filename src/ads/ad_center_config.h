// ADCenterConfig: the ad-rule configuration, every ad the rules may use and the rules
// themselves, read from JSON whose keys are the field names:
//   {"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "..."}],
//    "RuleInfo": [{"Id": 10, "Ads": [1, 2], "PlayDur": 30}]}
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvBasic::AD {

class ADCenterConfig {
 public:
  struct ADStruct {
    int32_t Id = 0;         // the configuration's own number; rules refer to ads by it
    int32_t ADMgrType = 0;  // the network number
    std::string ADId;       // the network's ad unit id
  };
  struct RuleStruct {
    int32_t Id = 0;
    std::vector<int32_t> Ads;  // ADStruct ids, in the order candidates are preferred
    float PlayDur = 0;         // seconds between two play starts
  };

  // Shared lists, so SetValue copies the references as the designer asset does.
  std::shared_ptr<std::vector<ADStruct>> ADInfo = std::make_shared<std::vector<ADStruct>>();
  std::shared_ptr<std::vector<RuleStruct>> RuleInfo = std::make_shared<std::vector<RuleStruct>>();

  void SetValue(const ADCenterConfig& d) {
    ADInfo = d.ADInfo;
    RuleInfo = d.RuleInfo;
  }

  // The document of a JSON text; none when it is not JSON, not an object, or a field has the
  // wrong type (a whole number out of the 32-bit range counts as wrong). A missing list or
  // field keeps its default.
  static std::optional<ADCenterConfig> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace OrvBasic::AD

// ADCenter: the one object through which advertisements are shown. Callers address rules by
// id; each rule lists candidate ads, possibly on several networks, loads them all, plays the
// first that is ready under a per-rule cooldown, and reports through OnLoadResult and OnResult
// (rule id, error text; an empty text is success).
//
// The rules come from the ad-rule configuration, fetched from a list of addresses when the
// centre is made (each tried once, in order, until one answers); until a remote copy arrives,
// the first call that needs one reads the stored copy "ADRuleCfg_Android". A new configuration
// rebuilds the rules while keeping every unit it still names, and each rule's load, play and
// cooldown in flight carry over to the new rule of the same id. The owner pumps OnUpdate once
// per frame and keeps the centre alive for as long as any ADPlayHelper drives it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_callback.h"
#include "ads/ad_center_config.h"
#include "ads/ad_types.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/web_request.h"

namespace OrvBasic::AD {

class ADMgr;
class ADOuterwear;
class ADRule;

class ADCenter {
 public:
  // The analytics manager's key-only SendEvent(key, mask), bound by the owner (the ad layer
  // sits beside analytics and does not link it).
  using ICSendEvent = std::function<void(const std::string& key, int32_t icSdkEnum)>;

  struct ADMgrStateStruct {
    std::shared_ptr<ADMgr> mgr;
    bool state = false;  // the configuration last loaded uses this network
  };

  static constexpr const char* LocalCfg = "ADRuleCfg_Android";
  static constexpr const char* OnADStatisticFormat = "A--D--S+{0}+{1}+{2}+{3}";
  // The analytics back-end mask the statistics go to (the maker's own collection service).
  static constexpr int32_t kStatisticMask = 1;
  static constexpr float kFetchTimeoutSeconds = 10.0f;

  // Starts fetching the first address at once; `icmgr` may be empty (no statistics).
  ADCenter(std::vector<std::string> urls, ICSendEvent icmgr);
  ~ADCenter();
  ADCenter(const ADCenter&) = delete;
  ADCenter& operator=(const ADCenter&) = delete;

  ADCallback<int32_t, const std::string&> OnResult;
  ADCallback<int32_t, const std::string&> OnLoadResult;
  std::vector<std::shared_ptr<ADMgr>> ADMgrs;
  std::map<int32_t, ADMgrStateStruct> admgrDic;
  // Where native ads are laid out; set by the owner.
  engine::Ref<engine::Transform> Data_Transform;
  std::vector<std::shared_ptr<ADOuterwear>> ados;
  std::vector<std::unique_ptr<ADRule>> rules;

  void Play(int32_t ruleid);
  void Load(int32_t ruleid);
  void Close(int32_t ruleid);
  void OnUpdate();
  // Unloads every wrapper's unit and forgets the wrappers; the rules stay as they are, and
  // answer a later Load with a failure and a Play with "ADRule no load".
  void Clear();
  ADRule* GetRule(int32_t id) const;
  ADOuterwear* GetADOByADId(const std::string& id) const;

  // The configuration in force; null before the first one.
  const ADCenterConfig* m_cfg() const { return cfg_ ? &*cfg_ : nullptr; }
  void LoadCfg(const ADCenterConfig& cfg);
  void InitLocalConfig();
  void DownloadConfig();
  void OnDownOver(const std::string& data);

  void OnADResult(int32_t id, const std::string& error);
  void OnADLoadOver(int32_t id, const std::string& error);
  void OnStatisticData(ADMgrType t, AD::ADType adt, const std::string& id, int32_t v);

  // The fetch in flight, or null.
  const engine::WebRequestPtr& webquest() const { return webquest_; }
  int32_t curcurindex() const { return curcurindex_; }

 private:
  std::shared_ptr<ADOuterwear> FindByADId(const std::string& id, ADMgrType network) const;

  std::optional<ADCenterConfig> cfg_;
  std::vector<std::string> cfgurls;
  std::string localpath;
  int32_t curcurindex_ = 0;
  engine::WebRequestPtr webquest_;
  ICSendEvent icmgr_;
};

}  // namespace OrvBasic::AD

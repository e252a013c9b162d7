// ADMgr: one ad network. It reads the network's unit list (ADConfig), creates units on request
// by their registered class names, pumps them once per frame and forwards their statistics.
// Managers are created by name (Creat) from the class registry; a network adapter subclasses
// this and registers it as "OrvBasic.AD.ADMgr_<network>".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_base.h"
#include "ads/ad_config.h"
#include "ads/ad_registry.h"
#include "ads/ad_types.h"

namespace OrvBasic::AD {

class ADMgr {
 public:
  using Statistic = std::function<void(ADMgrType network, AD::ADType kind, const std::string& id, int32_t state)>;

  static constexpr const char* ADCLASSNAMEFORMAT = "OrvBasic.AD.{0}_{1}";

  virtual ~ADMgr();

  // The manager of a network by its class name, initialised; null when no such class exists.
  static std::shared_ptr<ADMgr> Creat(ADMgrType type);
  // "OrvBasic.AD.ADMgr_<network>" and "OrvBasic.AD.<unit class>_<network>".
  static std::string MgrClassName(ADMgrType type);
  static std::string UnitClassName(AD::ADType kind, ADMgrType network);

  Statistic OnStatistic;
  ADMgrType m_type = ADMgrType::ADMOB;
  std::vector<std::shared_ptr<ADBase>> adItems;
  std::shared_ptr<ADConfig> adconfig;
  std::map<std::string, AD::ADType> TypeDic;
  // A kind whose class was looked up and not found keeps an empty factory.
  std::map<AD::ADType, ADRegistry::UnitFactory> ADTypeCache;

  virtual void OnInit();
  // Marks every unit for unloading and empties the list.
  virtual void Clear();

  // Loads "<network>Config_Android" from the stored resources; adconfig stays none when it is
  // missing or is no unit list.
  void OnLoadCfg();
  AD::ADType GetADType(const std::string& id);
  // A started unit of `type` for `id` (any free entry when `id` is empty); null when the list
  // has no free entry for it or the network has no unit class of that kind.
  std::shared_ptr<ADBase> CreatAD(AD::ADType type, const std::string& id);
  static ADConfig::Entry FindCfg(const ADConfig::EntryList* info,
                                 const std::function<bool(const ADConfig::ADStruct&)>& macth);
  std::shared_ptr<ADBase> OnCreatAD(AD::ADType type);
  void OnUpdate();
  void SendStatistic(int32_t state, AD::ADType adtype, const std::string& id);

 private:
  bool typeDicBuilt_ = false;
};

}  // namespace OrvBasic::AD

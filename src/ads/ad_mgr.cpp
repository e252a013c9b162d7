// Network managers: creation by class name, the unit list, unit creation and the frame pump.
#include "ads/ad_mgr.h"

#include <algorithm>

#include "ads/m_synchronization_context.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace OrvBasic::AD {

namespace {

// Builds a network's manager and its ad units from class names, then pumps the units every frame.
// Creat finds the manager's factory and has it load the unit list; CreatAD picks a free entry from
// that list, makes a unit through the cached factory for its kind and adds it to adItems, which
// OnUpdate walks. This helper fills the class name pattern, which must hold both {0} and {1},
// since replace throws when find has no match.
std::string Format2(std::string pattern, const std::string& a, const std::string& b) {
  pattern.replace(pattern.find("{0}"), 3, a);
  pattern.replace(pattern.find("{1}"), 3, b);
  return pattern;
}

}  // namespace

ADMgr::~ADMgr() {
  // Units are shared and may outlive the manager, so their back pointers are cleared to keep them
  // from dangling.
  for (auto& unit : adItems) unit->m_mgr = nullptr;
}

std::string ADMgr::MgrClassName(ADMgrType type) { return "OrvBasic.AD.ADMgr_" + ADMgrTypeName(type); }

std::string ADMgr::UnitClassName(AD::ADType kind, ADMgrType network) {
  return Format2(ADCLASSNAMEFORMAT, ADTypeUnitClass(kind), ADMgrTypeName(network));
}

std::shared_ptr<ADMgr> ADMgr::Creat(ADMgrType type) {
  // The posting queue takes the thread that first uses it as the main thread.
  MSynchronizationContext::Instance();
  auto factory = ADRegistry::FindMgr(MgrClassName(type));
  if (!factory) return nullptr;
  std::shared_ptr<ADMgr> mgr = factory();
  if (!mgr) return nullptr;
  // Set before OnInit, because OnLoadCfg builds the asset name from it; otherwise each network
  // would read the list of the default type.
  mgr->m_type = type;
  mgr->OnInit();
  return mgr;
}

void ADMgr::OnInit() {
  adItems.clear();
  OnLoadCfg();
}

void ADMgr::OnLoadCfg() {
  // Dropped first, so every early return below leaves no list, and CreatAD and GetADType then
  // answer null and None.
  adconfig.reset();
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) return;
  std::string name = ADMgrTypeName(m_type) + "Config_Android";
  std::optional<std::string> text = e->assets().LoadText(name);
  if (!text) return;
  std::string error;
  std::optional<ADConfigAsset> cfg = ADConfigAsset::FromJson(*text, &error);
  if (!cfg) {
    engine::Log::Warning("ADMgr: " + name + " is no ad unit list (" + error + ")");
    return;
  }
  adconfig = std::make_shared<ADConfigAsset>(std::move(*cfg));
}

AD::ADType ADMgr::GetADType(const std::string& id) {
  if (!adconfig) return AD::ADType::None;
  if (!typeDicBuilt_) {
    typeDicBuilt_ = true;
    for (AD::ADType kind : kAllADTypes) {
      ADConfig::EntryList* list = adconfig->GetADInfo(kind);
      if (!list) continue;
      for (const auto& entry : *list)
        if (entry) TypeDic[entry->adUnitId] = kind;
    }
  }
  auto it = TypeDic.find(id);
  return it == TypeDic.end() ? AD::ADType::None : it->second;
}

ADConfig::Entry ADMgr::FindCfg(const ADConfig::EntryList* info,
                               const std::function<bool(const ADConfig::ADStruct&)>& macth) {
  if (!info) return nullptr;
  for (const auto& entry : *info)
    if (entry && macth(*entry)) return entry;
  return nullptr;
}

std::shared_ptr<ADBase> ADMgr::CreatAD(AD::ADType type, const std::string& id) {
  if (!adconfig) return nullptr;
  // An empty id takes the first unused entry: with a in use and b and c free, it yields b. A kind
  // without a list arrives as null, which FindCfg accepts.
  ADConfig::Entry entry = FindCfg(adconfig->GetADInfo(type), [&id](const ADConfig::ADStruct& e) {
    return !e.used && (id.empty() || e.adUnitId == id);
  });
  if (!entry) return nullptr;
  std::shared_ptr<ADBase> unit = OnCreatAD(type);
  if (!unit) return nullptr;
  // The unit gets its manager and entry before OnLoad_ starts it, and joins adItems only
  // afterwards, so a failed creation leaves nothing in the list.
  unit->m_mgr = this;
  unit->m_cfg = entry;
  unit->OnLoad_();
  adItems.push_back(unit);
  return unit;
}

std::shared_ptr<ADBase> ADMgr::OnCreatAD(AD::ADType type) {
  if (type == AD::ADType::None) return nullptr;
  auto cached = ADTypeCache.find(type);
  if (cached == ADTypeCache.end())
    cached = ADTypeCache.emplace(type, ADRegistry::FindUnit(UnitClassName(type, m_type))).first;
  if (!cached->second) return nullptr;
  std::shared_ptr<ADBase> unit = cached->second();
  if (unit) unit->Init(type);
  return unit;
}

void ADMgr::OnUpdate() {
  MSynchronizationContext::Instance().Update();
  // A unit's update may reach user code that changes the unit list (a new configuration, a
  // clear): walk a snapshot.
  std::vector<std::shared_ptr<ADBase>> units = adItems;
  for (const auto& unit : units) {
    // The snapshot keeps a unit alive even if it leaves adItems during this walk; the flag is read
    // at its turn, so a unit marked by an earlier one is unloaded here instead of updated. Units
    // added meanwhile wait for the next call.
    if (unit->clear_) {
      unit->OnUnLoad_();
      // Removed by value, since callbacks may have changed the list; if the unit is already gone,
      // nothing happens.
      adItems.erase(std::remove(adItems.begin(), adItems.end(), unit), adItems.end());
      unit->m_mgr = nullptr;
    } else {
      unit->OnUpdate_();
    }
  }
}

void ADMgr::Clear() {
  for (auto& unit : adItems) {
    unit->clear_ = true;
    unit->m_mgr = nullptr;
  }
  adItems.clear();
}

void ADMgr::SendStatistic(int32_t state, AD::ADType adtype, const std::string& id) {
  // Without a handler the statistic is dropped; calling an empty std::function would throw.
  if (OnStatistic) OnStatistic(m_type, adtype, id, state);
}

}  // namespace OrvBasic::AD

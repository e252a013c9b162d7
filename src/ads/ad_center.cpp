// The ad centre: configuration fetch and fallback, rebuilding the ad graph, rule dispatch and
// the statistics of every unit.
#include "ads/ad_center.h"

#include <algorithm>
#include <set>

#include "ads/ad_mgr.h"
#include "ads/ad_outerwear.h"
#include "ads/ad_rule.h"
#include "ads/m_synchronization_context.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "engine/platform/log.h"
#include "framework/common/xdebug.h"

namespace OrvBasic::AD {

namespace {

// Every line of the ad centre goes to the SYS channel.
constexpr uint32_t kSYS = 0x40000;

void LogSys(const std::string& text) { XDebug::LogError(text, kSYS); }

}  // namespace

ADCenter::ADCenter(std::vector<std::string> urls, ICSendEvent icmgr)
    : cfgurls(std::move(urls)), localpath(LocalCfg), icmgr_(std::move(icmgr)) {
  // The posting queue takes the thread that first uses it as the main thread.
  MSynchronizationContext::Instance();
  DownloadConfig();
}

ADCenter::~ADCenter() {
  if (webquest_) webquest_->Abort();
  // Units may outlive the centre in the posting queue: cut them off from the rules first.
  for (auto& rule : rules) rule->Clear();
  rules.clear();
  for (auto& ado : ados) ado->OnUnload();
  for (auto& mgr : ADMgrs) mgr->Clear();
}

void ADCenter::Play(int32_t ruleid) {
  InitLocalConfig();
  if (ADRule* rule = GetRule(ruleid)) {
    rule->Play();
  } else {
    OnADResult(ruleid, "no rule");
  }
}

void ADCenter::Load(int32_t ruleid) {
  InitLocalConfig();
  if (ADRule* rule = GetRule(ruleid)) {
    rule->Load();
  } else {
    OnADLoadOver(ruleid, "no rule");
  }
}

void ADCenter::Close(int32_t ruleid) {
  InitLocalConfig();
  if (ADRule* rule = GetRule(ruleid)) rule->Close();
}

void ADCenter::OnUpdate() {
  // A manager's update may reach user code that applies a new configuration: keep every
  // manager of this frame alive until it is done.
  std::vector<std::shared_ptr<ADMgr>> mgrs = ADMgrs;
  for (const auto& mgr : mgrs) mgr->OnUpdate();

  if (webquest_ && webquest_->isDone()) {
    engine::WebRequestPtr done = std::move(webquest_);
    webquest_ = nullptr;
    if (done->error().empty() && done->result() == engine::WebRequest::Result::Success) {
      OnDownOver(done->text());
    } else {
      LogSys("DownloadConfig fail:" + done->url() + " " + done->error());
      DownloadConfig();
    }
  }
}

void ADCenter::Clear() {
  for (auto& ado : ados) ado->OnUnload();
  ados.clear();
}

ADRule* ADCenter::GetRule(int32_t id) const {
  for (const auto& rule : rules)
    if (rule->Id == id) return rule.get();
  return nullptr;
}

ADOuterwear* ADCenter::GetADOByADId(const std::string& id) const {
  for (const auto& ado : ados)
    if (ado->ADId() == id) return ado.get();
  return nullptr;
}

std::shared_ptr<ADOuterwear> ADCenter::FindByADId(const std::string& id, ADMgrType network) const {
  // The same ad unit id on another network is another ad: match both.
  for (const auto& ado : ados)
    if (ado->admgr && ado->admgr->m_type == network && ado->ADId() == id) return ado;
  return nullptr;
}

void ADCenter::LoadCfg(const ADCenterConfig& cfg) {
  cfg_ = cfg;
  // Walk this centre's copy: `cfg` may be the very document a subscriber replaces.
  const ADCenterConfig& doc = *cfg_;
  std::map<int32_t, std::shared_ptr<ADOuterwear>> adIDic;
  for (auto& ado : ados) ado->Id = -1;
  for (auto& [network, record] : admgrDic) record.state = false;

  for (const ADCenterConfig::ADStruct& ad : *doc.ADInfo) {
    auto record = admgrDic.find(ad.ADMgrType);
    if (record == admgrDic.end()) {
      std::optional<ADMgrType> network = ADMgrTypeFromInt(ad.ADMgrType);
      std::shared_ptr<ADMgr> mgr = network ? ADMgr::Creat(*network) : nullptr;
      if (!mgr) {
        // Ends the whole ad list, not just this entry: every later entry is ignored too.
        LogSys("NO ADMgr:" + std::to_string(ad.ADMgrType));
        break;
      }
      mgr->OnStatistic = [this](ADMgrType t, AD::ADType adt, const std::string& id, int32_t v) {
        OnStatisticData(t, adt, id, v);
      };
      record = admgrDic.emplace(ad.ADMgrType, ADMgrStateStruct{mgr, false}).first;
      ADMgrs.push_back(mgr);
    }
    record->second.state = true;
    const std::shared_ptr<ADMgr>& mgr = record->second.mgr;

    std::shared_ptr<ADOuterwear> ado = FindByADId(ad.ADId, mgr->m_type);
    if (ado) {
      ado->Id = ad.Id;
    } else {
      AD::ADType kind = mgr->GetADType(ad.ADId);
      if (kind == AD::ADType::None) {
        LogSys("NO AD:" + ad.ADId);
        continue;
      }
      ado = ADOuterwear::CreatFor(kind);
      std::shared_ptr<ADBase> unit = ado ? mgr->CreatAD(kind, ad.ADId) : nullptr;
      if (!unit) {
        LogSys("AD be used:" + ad.ADId);
        continue;
      }
      ado->Id = ad.Id;
      ado->adcenter = this;
      ado->admgr = mgr;
      ado->Init(unit);
      ados.push_back(ado);
    }
    if (adIDic.count(ado->Id)) {
      LogSys("adIDic contain:" + std::to_string(ado->Id));
    } else {
      adIDic[ado->Id] = ado;
    }
  }

  for (auto& ado : ados)
    if (ado->Id == -1) ado->OnUnload();
  ados.erase(std::remove_if(ados.begin(), ados.end(), [](const auto& ado) { return ado->Id == -1; }), ados.end());

  for (auto it = admgrDic.begin(); it != admgrDic.end();) {
    if (it->second.state) {
      ++it;
      continue;
    }
    std::shared_ptr<ADMgr> stale = it->second.mgr;
    stale->Clear();
    ADMgrs.erase(std::remove(ADMgrs.begin(), ADMgrs.end(), stale), ADMgrs.end());
    it = admgrDic.erase(it);
  }

  // What a rule is doing when the configuration changes under it: a load or play in flight
  // and the cooldown carry over to the new rule of the same Id.
  struct RuleState {
    std::shared_ptr<ADOuterwear> cur;
    bool isPlaying = false, loaded = true;
    int32_t loadcount = 0;
    float nextPlayTime = 0;
  };
  std::map<int32_t, RuleState> before;
  for (auto& rule : rules) {
    before.try_emplace(rule->Id, RuleState{rule->cur, rule->isPlaying, rule->loaded, rule->loadcount, rule->nextPlayTime});
    rule->Clear();
  }
  rules.clear();

  std::set<const ADOuterwear*> claimed;
  for (const ADCenterConfig::RuleStruct& info : *doc.RuleInfo) {
    std::vector<std::shared_ptr<ADOuterwear>> candidates;
    for (int32_t id : info.Ads) {
      auto found = adIDic.find(id);
      if (found == adIDic.end()) continue;
      // Listed twice (or under two ids of one unit), an ad would count twice in the load race.
      if (std::find(candidates.begin(), candidates.end(), found->second) != candidates.end()) continue;
      candidates.push_back(found->second);
    }
    if (candidates.empty()) continue;
    for (const auto& ado : candidates)
      if (!claimed.insert(ado.get()).second)
        engine::Log::Warning("ADCenter: ad " + std::to_string(ado->Id) + " is in several rules; only rule " +
                             std::to_string(info.Id) + " hears it");
    auto rule = std::make_unique<ADRule>();
    rule->adcenter = this;
    rule->Id = info.Id;
    rule->PlayDur = info.PlayDur;
    rule->Ads = std::move(candidates);
    if (auto old = before.find(info.Id); old != before.end()) {
      const RuleState& st = old->second;
      rule->nextPlayTime = st.nextPlayTime;
      bool keepsCur = !st.cur || std::find(rule->Ads.begin(), rule->Ads.end(), st.cur) != rule->Ads.end();
      if (keepsCur) {
        rule->cur = st.cur;
        rule->isPlaying = st.isPlaying;
        rule->loaded = st.loaded;
        rule->loadcount = st.loadcount;
      }
    }
    rule->OnLoadResult = [this](int32_t id, const std::string& error) { OnADLoadOver(id, error); };
    rule->OnPlayResult = [this](int32_t id, const std::string& error) { OnADResult(id, error); };
    rules.push_back(std::move(rule));
    rules.back()->Init();
  }
}

void ADCenter::InitLocalConfig() {
  if (cfg_) return;
  ADCenterConfig doc;
  engine::Engine* e = engine::Engine::TryGet();
  std::optional<std::string> text = e ? e->assets().LoadText(localpath) : std::nullopt;
  if (!text) {
    LogSys("InitLocalConfig NO File:" + localpath);
  } else {
    std::string error;
    if (std::optional<ADCenterConfig> parsed = ADCenterConfig::FromJson(*text, &error)) {
      doc = std::move(*parsed);
    } else {
      LogSys("InitLocalConfig parse fail:" + localpath + " " + error);
    }
  }
  LoadCfg(doc);
}

void ADCenter::DownloadConfig() {
  webquest_ = nullptr;
  if (cfgurls.empty() || curcurindex_ >= static_cast<int32_t>(cfgurls.size())) return;
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) {
    LogSys("DownloadConfig: no engine runs");
    return;
  }
  const std::string& url = cfgurls[static_cast<size_t>(curcurindex_)];
  ++curcurindex_;
  webquest_ = e->web().Get(url, kFetchTimeoutSeconds);
}

void ADCenter::OnDownOver(const std::string& data) {
  std::string error;
  std::optional<ADCenterConfig> cfg = ADCenterConfig::FromJson(data, &error);
  if (!cfg) {
    // A server that answers with something else is not asked again, nor are the others.
    LogSys("OnDownOver parse fail:" + error);
    return;
  }
  LoadCfg(*cfg);
}

void ADCenter::OnADResult(int32_t id, const std::string& error) {
  if (!OnResult.empty()) OnResult.Invoke(id, error);
}

void ADCenter::OnADLoadOver(int32_t id, const std::string& error) {
  if (!OnLoadResult.empty()) OnLoadResult.Invoke(id, error);
}

void ADCenter::OnStatisticData(ADMgrType t, AD::ADType adt, const std::string& id, int32_t v) {
  if (!icmgr_) return;
  std::string key = OnADStatisticFormat;
  const std::string parts[] = {std::to_string(static_cast<int32_t>(t)), std::to_string(static_cast<int32_t>(adt)), id,
                               std::to_string(v)};
  // Fill from the back, so an ad unit id holding "{3}" is never filled in itself.
  for (int i = 3; i >= 0; --i) {
    std::string slot = "{" + std::to_string(i) + "}";
    key.replace(key.find(slot), slot.size(), parts[i]);
  }
  icmgr_(key, kStatisticMask);
}

}  // namespace OrvBasic::AD

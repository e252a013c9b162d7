// The scripted network adapter: its manager, its five unit kinds and the script they follow.
#include "ads/scripted/scripted_network.h"

#include <thread>
#include <type_traits>

#include "ads/ad_mgr.h"
#include "ads/ad_registry.h"
#include "ads/ad_units.h"

namespace OrvBasic::AD {

namespace {

class ScriptedADMgr : public ADMgr {};

// One scripted unit of kind `Kind`: it claims its entry when it starts and answers loads and
// shows on its next update, as an SDK would call back later.
template <class Kind>
class ScriptedUnit : public Kind {
 public:
  void OnLoadBefore_() override {
    if (this->m_cfg) this->m_cfg->used = true;
    ScriptedNetwork::Get().NoteUnit(this->shared_from_this());
  }

  void LoadInner_() override {
    ScriptedNetwork::Get().NoteLoad(this->Id());
    pendingLoad_ = ScriptedNetwork::Get().LoadAnswerFor(this->Id());
  }

  void PlayInner_() override {
    ScriptedNetwork::Get().NotePlay(this->Id());
    pendingShow_ = ScriptedNetwork::Get().ShowAnswerFor(this->Id());
  }

  // Answers first, then the unit's own update: a load or show asked during this update is
  // answered on the next one, as an SDK's callback would arrive later.
  void OnUpdate_() override {
    if (pendingLoad_) {
      std::string error = *pendingLoad_;
      pendingLoad_.reset();
      // A load given up by its time-out gets no late answer.
      if (this->loadstate == ADBase::LoadStateTypt::Loading) this->OnLoadOver(error);
    }
    if (pendingShow_) {
      ScriptedNetwork::ShowAnswer answer = *pendingShow_;
      pendingShow_.reset();
      Answer(answer);
    }
    Kind::OnUpdate_();
  }

 private:
  void Answer(ScriptedNetwork::ShowAnswer answer) {
    using A = ScriptedNetwork::ShowAnswer;
    if (answer == A::Hold || !this->IsPlaying()) return;
    if (answer == A::Fail) {
      this->OnShowFail(ScriptedNetwork::Get().showFailText);
      return;
    }
    this->OnShow();
    // Banners and native ads stay on screen until closed from code.
    if constexpr (!std::is_base_of_v<ADRefreshingUnit, Kind>) {
      if constexpr (std::is_base_of_v<ADRewardedVideo, Kind>) this->PlayResult(answer == A::Complete);
      this->OnClose();
    }
  }

  std::optional<std::string> pendingLoad_;
  std::optional<ScriptedNetwork::ShowAnswer> pendingShow_;
};

template <class Kind>
void RegisterUnit(AD::ADType kind, ADMgrType network) {
  ADRegistry::RegisterUnit(ADMgr::UnitClassName(kind, network), [] { return std::make_shared<ScriptedUnit<Kind>>(); });
}

}  // namespace

void ScriptedNetwork::Install(ADMgrType network) {
  ADRegistry::RegisterMgr(ADMgr::MgrClassName(network), [] { return std::make_shared<ScriptedADMgr>(); });
  RegisterUnit<ADRewardedVideo>(AD::ADType::RewardedVideo, network);
  RegisterUnit<ADInterstitialVideo>(AD::ADType::InterstitialVideo, network);
  RegisterUnit<ADInterstitial>(AD::ADType::Interstitial, network);
  RegisterUnit<ADNative>(AD::ADType::Native, network);
  RegisterUnit<ADBanner>(AD::ADType::Banner, network);
}

void ScriptedNetwork::Uninstall(ADMgrType network) {
  ADRegistry::Unregister(ADMgr::MgrClassName(network));
  for (AD::ADType kind : kAllADTypes)
    if (kind != AD::ADType::None) ADRegistry::Unregister(ADMgr::UnitClassName(kind, network));
}

ScriptedNetwork& ScriptedNetwork::Get() {
  static ScriptedNetwork network;
  return network;
}

void ScriptedNetwork::Reset() { *this = ScriptedNetwork(); }

std::optional<std::string> ScriptedNetwork::LoadAnswerFor(const std::string& adUnitId) const {
  auto it = loadAnswerFor.find(adUnitId);
  return it == loadAnswerFor.end() ? loadAnswer : it->second;
}

ScriptedNetwork::ShowAnswer ScriptedNetwork::ShowAnswerFor(const std::string& adUnitId) const {
  auto it = showAnswerFor.find(adUnitId);
  return it == showAnswerFor.end() ? showAnswer : it->second;
}

void ScriptedNetwork::NoteUnit(const std::shared_ptr<ADBase>& unit) { units_[unit->Id()] = unit; }

std::shared_ptr<ADBase> ScriptedNetwork::unit(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  return it == units_.end() ? nullptr : it->second.lock();
}

bool ScriptedNetwork::FinishLoad(const std::string& adUnitId, const std::string& error) {
  auto u = unit(adUnitId);
  if (!u) return false;
  u->OnLoadOver(error);
  return true;
}

bool ScriptedNetwork::Show(const std::string& adUnitId) {
  auto u = unit(adUnitId);
  if (!u) return false;
  u->OnShow();
  return true;
}

bool ScriptedNetwork::ShowFail(const std::string& adUnitId, const std::string& error) {
  auto u = unit(adUnitId);
  if (!u) return false;
  u->OnShowFail(error);
  return true;
}

bool ScriptedNetwork::Close(const std::string& adUnitId, bool complete) {
  auto u = unit(adUnitId);
  if (!u) return false;
  if (auto* video = dynamic_cast<ADRewardedVideo*>(u.get())) video->PlayResult(complete);
  u->OnClose();
  return true;
}

void ScriptedNetwork::OnSecondThread(const std::function<void()>& work) {
  std::thread worker(work);
  worker.join();
}

int32_t ScriptedNetwork::loadRequests(const std::string& adUnitId) const {
  auto it = loads_.find(adUnitId);
  return it == loads_.end() ? 0 : it->second;
}

int32_t ScriptedNetwork::playRequests(const std::string& adUnitId) const {
  auto it = plays_.find(adUnitId);
  return it == plays_.end() ? 0 : it->second;
}

}  // namespace OrvBasic::AD

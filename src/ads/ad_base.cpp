// The unit state machines: loading with its time-out, playing, reload after close, results.
#include "ads/ad_base.h"

#include "ads/ad_clock.h"
#include "ads/ad_mgr.h"
#include "ads/m_synchronization_context.h"

namespace OrvBasic::AD {

void ADBase::OnLoad_() {
  dalaydo = std::make_unique<DalayDo>();
  OnLoadBefore_();
  Load();
}

void ADBase::OnUpdate_() {
  if (dalaydo) dalaydo->OnUpdata();
  // A network that never answers: give up silently, so the next Load asks again.
  if (loadstate == LoadStateTypt::Loading && ADRealTime() > loadTimer) loadstate = LoadStateTypt::NoFile;
}

void ADBase::OnUnLoad_() {
  if (m_cfg) m_cfg->used = false;
}

void ADBase::Load() {
  // A unit marked for unloading has given its entry back; it must not ask its network again,
  // but the rule waiting on it still needs an answer.
  if (clear_) {
    Report(kUnloadingError);
    return;
  }
  switch (loadstate) {
    case LoadStateTypt::NoFile:
      loadstate = LoadStateTypt::Loading;
      LoadInner_();
      SendStatistic(0);
      loadTimer = ADRealTime() + LoadOutTime;
      break;
    case LoadStateTypt::LoadOver:
      Report({});
      break;
    case LoadStateTypt::Loading:
      break;
  }
}

void ADBase::OnLoadOver(const std::string& error) {
  if (PostToMain_([error](ADBase& unit) { unit.OnLoadOver(error); })) return;
  if (error.empty()) {
    loadstate = LoadStateTypt::LoadOver;
    SendStatistic(1);
  } else {
    loadstate = LoadStateTypt::NoFile;
  }
  // A load that finishes on screen is a banner or native refresh: not the rule's business.
  if (!IsPlaying()) Report(error);
}

void ADBase::Play() {
  if (clear_ || loadstate != LoadStateTypt::LoadOver) return;
  loadstate = LoadStateTypt::NoFile;  // a shown ad is used up
  playstate = PlayStateTypt::Playing;
  PlayInner_();
  SendStatistic(2);
}

void ADBase::OnClose() {
  if (PostToMain_([](ADBase& unit) { unit.OnClose(); })) return;
  playstate = PlayStateTypt::NoPlay;
  if (dalaydo) dalaydo->DoSecond(kReloadDelay, [this] { Load(); });
}

void ADBase::OnShowFail(const std::string& error) {
  if (PostToMain_([error](ADBase& unit) { unit.OnShowFail(error); })) return;
  playstate = PlayStateTypt::NoPlay;
  SendResult_(error.empty() ? "ShowFail" : error);
}

void ADBase::SendResult_(const std::string& error) {
  // The statistic goes out from the main thread too: the analytics layer is not thread-safe,
  // and this may be called on a network's own thread.
  std::weak_ptr<ADBase> self = weak_from_this();
  MSynchronizationContext::Instance().Post([self, error] {
    std::shared_ptr<ADBase> unit = self.lock();
    if (!unit) return;
    if (error.empty()) unit->SendStatistic(3);
    if (unit->OnResult) {
      auto callback = unit->OnResult;  // the subscriber may replace itself while it runs
      callback(error);
    }
  });
}

bool ADBase::PostToMain_(std::function<void(ADBase&)> entry) {
  MSynchronizationContext& queue = MSynchronizationContext::Instance();
  if (queue.IsMainThread()) return false;
  // The unit's state, its delayed calls and everything a report reaches belong to the main
  // thread; a network's own thread only hands the event over.
  std::weak_ptr<ADBase> self = weak_from_this();
  queue.Post([self, entry = std::move(entry)] {
    if (std::shared_ptr<ADBase> unit = self.lock()) entry(*unit);
  });
  return true;
}

void ADBase::Report(const std::string& error) {
  if (!OnLoadOverCall) return;
  // The report may lead to a new configuration that drops this unit and replaces its
  // callback: keep both alive until the call returns.
  std::shared_ptr<ADBase> keep = weak_from_this().lock();
  auto callback = OnLoadOverCall;
  callback(this, error);
}

void ADBase::SendStatistic(int32_t state) {
  if (m_mgr) m_mgr->SendStatistic(state, ADType(), Id());
}

}  // namespace OrvBasic::AD

// The ad kinds: when each reports, and the banner and native refresh while on screen.
#include "ads/ad_units.h"

#include "ads/ad_clock.h"

namespace OrvBasic::AD {

void ADRewardedVideo::OnClose() {
  if (!IsPlaying()) return;
  ADBase::OnClose();
  bool complete = _complete;
  _complete = false;
  SendResult_(complete ? "" : "no play complete");
}

void ADInterstitialVideo::OnClose() {
  ADBase::OnClose();
  SendResult_({});
}

void ADInterstitial::OnClose() {
  ADBase::OnClose();
  SendResult_({});
}

void ADRefreshingUnit::OnUpdate_() {
  ADBase::OnUpdate_();
  if (IsPlaying() && ADRealTime() > swithTimer) {
    swithTimer = kNoRefresh;
    Load();
  }
}

void ADRefreshingUnit::OnLoadOver(const std::string& error) {
  ADBase::OnLoadOver(error);
  if (error.empty() && IsPlaying()) {
    swithTimer = ADRealTime() + minSwithDur;
    RefreshAD();
  }
}

void ADRefreshingUnit::OnClose() {
  ADBase::OnClose();
  SendResult_({});
}

void ADRefreshingUnit::OnShow() { SendResult_({}); }

}  // namespace OrvBasic::AD

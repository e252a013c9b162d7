// The ad kinds: when each reports, and the banner and native refresh while on screen.
#include "ads/ad_units.h"

#include "ads/ad_clock.h"

namespace OrvBasic::AD {

// Decides when each ad kind reports its result. Handlers that a network calls go through
// PostToMain_ first and stop if it took the call over, so the state below changes only in the call
// that was not passed on.
void ADRewardedVideo::PlayResult(bool complete) {
  if (PostToMain_([complete](ADBase& unit) { static_cast<ADRewardedVideo&>(unit).PlayResult(complete); })) return;
  _complete = complete;
}

void ADRewardedVideo::OnClose() {
  if (PostToMain_([](ADBase& unit) { unit.OnClose(); })) return;
  // A close while nothing plays reports nothing and leaves _complete alone.
  if (!IsPlaying()) return;
  ADBase::OnClose();
  bool complete = _complete;
  // Cleared so that a reward earned in this play cannot count for the next.
  _complete = false;
  SendResult_(complete ? "" : "no play complete");
}

void ADInterstitialVideo::OnClose() {
  if (PostToMain_([](ADBase& unit) { unit.OnClose(); })) return;
  ADBase::OnClose();
  SendResult_({});
}

void ADInterstitial::OnClose() {
  if (PostToMain_([](ADBase& unit) { unit.OnClose(); })) return;
  ADBase::OnClose();
  SendResult_({});
}

void ADRefreshingUnit::OnUpdate_() {
  ADBase::OnUpdate_();
  if (IsPlaying() && ADRealTime() > swithTimer) {
    // Parked before Load, so later updates do not load again meanwhile and a result delivered
    // inside Load can still set the timer.
    swithTimer = kNoRefresh;
    Load();
  }
}

void ADRefreshingUnit::OnLoadOver(const std::string& error) {
  if (PostToMain_([error](ADBase& unit) { unit.OnLoadOver(error); })) return;
  ADBase::OnLoadOver(error);
  if (error.empty() && IsPlaying()) {
    swithTimer = ADRealTime() + minSwithDur;
    RefreshAD();
  }
}

void ADRefreshingUnit::OnClose() {
  if (PostToMain_([](ADBase& unit) { unit.OnClose(); })) return;
  ADBase::OnClose();
  SendResult_({});
}

void ADRefreshingUnit::OnShow() { SendResult_({}); }

}  // namespace OrvBasic::AD

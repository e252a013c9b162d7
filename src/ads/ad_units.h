// The five ad kinds between ADBase and a network's units: rewarded video (reports whether the
// reward was earned), interstitial video and interstitial (report on close), and banner and
// native (report when shown and when closed, and refresh themselves while on screen).
#pragma once

#include <limits>

#include "ads/ad_base.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace OrvBasic::AD {

class ADRewardedVideo : public ADBase {
 public:
  // The network calls this before OnClose: whether the reward was earned in this play.
  void PlayResult(bool complete);
  void OnClose() override;

  bool _complete = false;
};

class ADInterstitialVideo : public ADBase {
 public:
  void OnClose() override;
};

class ADInterstitial : public ADBase {
 public:
  void OnClose() override;
};

// Shared by banner and native: while on screen, load a replacement and show it when it
// arrives, at least minSwithDur seconds after the previous refresh.
class ADRefreshingUnit : public ADBase {
 public:
  void OnUpdate_() override;
  void OnLoadOver(const std::string& error) override;
  void OnClose() override;
  void OnShow() override;
  virtual void RefreshAD() { Play(); }
  void Close() { OnClose(); }

  float minSwithDur = 10.0f;
  // Real time of the next refresh load; starts at 0, so the first display loads one at once.
  float swithTimer = 0.0f;

 protected:
  static constexpr float kNoRefresh = std::numeric_limits<float>::max();
};

class ADBanner : public ADRefreshingUnit {};

class ADNative : public ADRefreshingUnit {
 public:
  // Where the native ad is laid out; set by its wrapper before each play.
  engine::Ref<engine::Transform> windowParent;
};

}  // namespace OrvBasic::AD

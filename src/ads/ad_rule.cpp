// A rule's load race, cooldown and outcome reports.
#include "ads/ad_rule.h"

#include "ads/ad_clock.h"
#include "ads/ad_outerwear.h"

namespace OrvBasic::AD {

namespace {

// A subscriber may apply a new configuration, which destroys this rule: call a copy, and
// touch nothing of the rule afterwards.
void NotifyCopy(const ADRule::Outcome& outcome, int32_t id, const std::string& error) {
  if (!outcome) return;
  ADRule::Outcome call = outcome;
  call(id, error);
}

}  // namespace

void ADRule::Init() {
  for (const auto& ado : Ads) {
    if (!ado || !ado->ADPlayer) continue;
    // Weak: the unit may outlive this wrapper's place in the rule.
    std::weak_ptr<ADOuterwear> weak = ado;
    ado->ADPlayer->OnLoadOverCall = [this, weak](ADBase*, const std::string& error) {
      if (auto a = weak.lock()) OnLoadOverCall(a, error);
    };
    ado->ADPlayer->OnResult = [this, weak](const std::string& error) {
      if (auto a = weak.lock()) OnResult(a, error);
    };
  }
}

void ADRule::Load() {
  loaded = false;
  cur = nullptr;
  loadcount = 0;
  // A copy: a synchronous report may reach user code that replaces the configuration.
  auto ads = Ads;
  for (const auto& ado : ads)
    if (ado && ado->ADPlayer) ado->ADPlayer->Load();
}

void ADRule::OnLoadOverCall(const std::shared_ptr<ADOuterwear>& ado, const std::string& error) {
  if (loaded) return;
  ++loadcount;
  if (!error.empty() && loadcount < static_cast<int32_t>(Ads.size())) return;
  loaded = true;
  cur = error.empty() ? ado : nullptr;
  NotifyCopy(OnLoadResult, Id, error);
}

void ADRule::Play() {
  float now = ADRealTime();
  if (now < nextPlayTime) {
    NotifyCopy(OnPlayResult, Id, "ADRule In CD");
  } else if (cur && cur->CanPlay()) {
    isPlaying = true;
    // The cooldown starts with the play, whatever its outcome; set it first so a result
    // reported during the play already sees it.
    nextPlayTime = now + PlayDur;
    auto playing = cur;
    playing->Play();
  } else {
    // Nothing chosen, or the chosen ad is used up (on screen, or its unit unloaded): playing
    // it would start the cooldown for a play that never reports.
    NotifyCopy(OnPlayResult, Id, "ADRule no load");
  }
}

void ADRule::OnResult(const std::shared_ptr<ADOuterwear>& ado, const std::string& error) {
  if (!cur || !ado || cur->Id != ado->Id) return;
  if (isPlaying) {
    if (!ado->IsPlaying()) {
      cur = nullptr;
      isPlaying = false;
    }
    NotifyCopy(OnPlayResult, Id, error);
  } else {
    cur = nullptr;
  }
}

void ADRule::Close() {
  if (!cur) return;
  auto closing = cur;
  std::weak_ptr<void> alive = Alive();
  // A banner or native reports its close from inside this call, and that report may reach a
  // subscriber that applies a new configuration and so destroys this rule.
  closing->Close();
  if (alive.expired() || cur != closing) return;
  // A video cannot be taken down from code: while it is on screen its result is still to come
  // and must find the rule waiting for it.
  if (closing->IsPlaying()) return;
  cur = nullptr;
  isPlaying = false;
}

void ADRule::Clear() {
  for (const auto& ado : Ads) {
    if (!ado || !ado->ADPlayer) continue;
    ado->ADPlayer->OnLoadOverCall = nullptr;
    ado->ADPlayer->OnResult = nullptr;
  }
  Ads.clear();
  isPlaying = false;
  loaded = true;
  loadcount = 0;
}

std::shared_ptr<ADOuterwear> ADRule::GetCanUse() const {
  for (const auto& ado : Ads)
    if (ado && ado->CanPlay()) return ado;
  return nullptr;
}

}  // namespace OrvBasic::AD

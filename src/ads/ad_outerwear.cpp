// Wrappers: per-kind play and close over a unit.
#include "ads/ad_outerwear.h"

#include "ads/ad_center.h"
#include "ads/ad_mgr.h"
#include "ads/ad_units.h"

namespace OrvBasic::AD {

// Builds the wrapper that suits an ad kind and forwards play, close and unload to the unit held in
// ADPlayer. Without a unit these calls do nothing. The native and banner wrappers first cast the
// unit to its own kind, and a unit of another kind is not closed by them.
std::shared_ptr<ADOuterwear> ADOuterwear::CreatFor(AD::ADType type) {
  switch (type) {
    case AD::ADType::RewardedVideo: return std::make_shared<ADOuterwear_RewardedVideo>();
    case AD::ADType::InterstitialVideo: return std::make_shared<ADOuterwear_InterstitialVideo>();
    case AD::ADType::Interstitial: return std::make_shared<ADOuterwear_Interstitial>();
    case AD::ADType::Native: return std::make_shared<ADOuterwear_Native>();
    case AD::ADType::Banner: return std::make_shared<ADOuterwear_Banner>();
    case AD::ADType::None: break;
  }
  return nullptr;
}

void ADOuterwear::Play() {
  if (ADPlayer) ADPlayer->Play();
}

void ADOuterwear::OnUnload() {
  if (ADPlayer) ADPlayer->Unload();
}

AD::ADType ADOuterwear::ADType() const { return admgr ? admgr->GetADType(ADId()) : AD::ADType::None; }

void ADOuterwear_Native::Play() {
  auto* native = dynamic_cast<ADNative*>(ADPlayer.get());
  // Set ahead of the base call, so the unit already has its parent when it starts to play.
  if (native && adcenter) native->windowParent = adcenter->Data_Transform;
  ADOuterwear::Play();
}

void ADOuterwear_Native::Close() {
  if (auto* native = dynamic_cast<ADNative*>(ADPlayer.get())) native->Close();
}

void ADOuterwear_Banner::Close() {
  if (auto* banner = dynamic_cast<ADBanner*>(ADPlayer.get())) banner->Close();
}

}  // namespace OrvBasic::AD

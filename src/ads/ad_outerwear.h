// ADOuterwear: the wrapper that binds one configured ad (its configuration Id) to the unit that
// serves it, and adapts play and close to the unit's kind. The ad centre keeps one per
// configured ad and reuses it across configuration changes, so a loaded unit stays loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_base.h"
#include "ads/ad_types.h"

namespace OrvBasic::AD {

class ADCenter;
class ADMgr;

class ADOuterwear {
 public:
  virtual ~ADOuterwear() = default;

  // The wrapper kind of an ad kind; null for None.
  static std::shared_ptr<ADOuterwear> CreatFor(AD::ADType type);

  // -1 while a configuration is being applied and no entry has claimed this wrapper yet.
  int32_t Id = -1;
  ADCenter* adcenter = nullptr;
  std::shared_ptr<ADMgr> admgr;
  std::shared_ptr<ADBase> ADPlayer;

  virtual void Init(std::shared_ptr<ADBase> ad) { ADPlayer = std::move(ad); }
  virtual void Play();
  // Closing from code: only banners and native ads can be taken down; the others end when the
  // user or the network closes them.
  virtual void Close() {}
  virtual void OnUnload();

  std::string ADId() const { return ADPlayer ? ADPlayer->Id() : std::string(); }
  AD::ADType ADType() const;
  bool IsPlaying() const { return ADPlayer && ADPlayer->IsPlaying(); }
  bool CanPlay() const { return ADPlayer && ADPlayer->CanPlay(); }
};

class ADOuterwear_RewardedVideo : public ADOuterwear {};
class ADOuterwear_InterstitialVideo : public ADOuterwear {};
class ADOuterwear_Interstitial : public ADOuterwear {};

class ADOuterwear_Native : public ADOuterwear {
 public:
  void Play() override;
  void Close() override;
};

class ADOuterwear_Banner : public ADOuterwear {
 public:
  void Close() override;
};

}  // namespace OrvBasic::AD

// ADBase: one ad unit, serving one ad unit id of one network. It carries two independent state
// machines, loading (NoFile, Loading, LoadOver) and playing (NoPlay, Playing), which is what
// lets a banner load its replacement while it is on screen. A network adapter subclasses a
// kind (ad_units.h), implements LoadInner_ and PlayInner_ with its SDK, and reports back only
// through OnLoadOver, OnShow, OnShowFail, OnClose (and PlayResult for rewarded video).
//
// Names: the internal slots would start with a double underscore, which C++ reserves; they
// carry a trailing underscore instead (OnLoad_, LoadInner_, clear_).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_config.h"
#include "ads/ad_types.h"
#include "ads/dalay_do.h"

namespace OrvBasic::AD {

class ADMgr;

class ADBase : public std::enable_shared_from_this<ADBase> {
 public:
  enum class LoadStateTypt : int32_t { NoFile = 0, Loading = 1, LoadOver = 2 };
  enum class PlayStateTypt : int32_t { NoPlay = 0, Playing = 1 };

  // Seconds of real time after which a load that never answered is given up.
  static constexpr float LoadOutTime = 600.0f;
  // Seconds of game time between a close and the reload it schedules.
  static constexpr float kReloadDelay = 0.5f;
  // The load failure a unit marked for unloading answers with.
  static constexpr const char* kUnloadingError = "AD unloading";

  virtual ~ADBase() = default;

  std::unique_ptr<DalayDo> dalaydo;
  // Play outcome, always delivered on the main thread; empty text means success.
  std::function<void(const std::string& error)> OnResult;
  // Load outcome; empty text means loaded.
  std::function<void(ADBase* unit, const std::string& error)> OnLoadOverCall;
  // The owning manager; null once the manager has dropped this unit.
  ADMgr* m_mgr = nullptr;
  ADConfig::Entry m_cfg;
  LoadStateTypt loadstate = LoadStateTypt::NoFile;
  PlayStateTypt playstate = PlayStateTypt::NoPlay;
  float loadTimer = 0;
  // Marked for unloading: the manager drops the unit on its next update.
  bool clear_ = false;

  // Overridable slots, in order.
  virtual void OnLoad_();
  virtual void OnLoadBefore_() {}
  virtual void OnUpdate_();
  virtual void OnUnLoad_();
  virtual void LoadInner_() = 0;
  virtual void PlayInner_() = 0;
  virtual void OnLoadOver(const std::string& error);
  virtual void OnClose();
  virtual void OnShow() {}
  virtual void OnShowFail(const std::string& error);

  void Load();
  void Play();
  void Unload() { clear_ = true; }
  void Init(AD::ADType type) { adType_ = type; }
  void SendResult_(const std::string& error);

  // A unit marked for unloading has given its entry back and is never shown again.
  bool CanPlay() const { return !clear_ && loadstate == LoadStateTypt::LoadOver; }
  bool IsPlaying() const { return playstate == PlayStateTypt::Playing; }
  // The ad unit id; empty before the unit was given its entry.
  std::string Id() const { return m_cfg ? m_cfg->adUnitId : std::string(); }
  AD::ADType ADType() const { return adType_; }

 protected:
  void SendStatistic(int32_t state);
  // OnLoadOverCall(this, error), when set.
  void Report(const std::string& error);
  // Off the main thread, queues `entry` to run there on this unit (dropped if the unit is
  // gone by then) and answers true: the caller returns and lets the queued copy do the work.
  bool PostToMain_(std::function<void(ADBase&)> entry);

 private:
  AD::ADType adType_ = AD::ADType::None;
};

}  // namespace OrvBasic::AD

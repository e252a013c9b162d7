// OfflineEarnings: gold for the time the game was closed. The quit moment is stored when the
// application quits ("OfflineTime", the decimal text of a tick count of the local clock: 100 ns
// ticks since the first day of year 1); the reward pays the offline-reward upgrade's value for
// every whole 5 minutes since then, from OfflineTimeMin minutes on, up to OfflineTimeMax.
// Paying the reward stores now as the moment too, so hours already paid are never paid again
// by a run that ends without a clean quit.
#pragma once

#include <chrono>
#include <cstdint>

#include "framework/pool/engine_epoch.h"
#include "storage/prefs_storage.h"
#include "storage/s_values.h"

class ShopSkillConfig;

class OfflineEarnings {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;

  // Stores the quit moment when the running engine's application quits.
  OfflineEarnings();
  ~OfflineEarnings();
  OfflineEarnings(const OfflineEarnings&) = delete;
  OfflineEarnings& operator=(const OfflineEarnings&) = delete;

  // Stores now as the quit moment.
  void SetOfflineTime();
  // Stores `date` as the quit moment and logs it ("保存时间:" and the date).
  void SetOfflineTime(std::chrono::system_clock::time_point date);

  // The gold earned offline, by GameMain's shop table (0 while there is none).
  int32_t GetOfflineReward() const;
  // The gold earned offline by `shop`, at local tick count `nowTicks`. A moment in the future
  // (the clock was turned back) or nothing stored pays 0.
  int32_t GetOfflineReward(const ShopSkillConfig& shop, int64_t nowTicks) const;

  // The local clock's tick count of `time`, and of now.
  static int64_t LocalTicks(std::chrono::system_clock::time_point time);
  static int64_t NowTicks();

 private:
  // The stored tick count; `nowTicks` when nothing (or no number) is stored.
  int64_t GetOfflineTime(int64_t nowTicks) const;
  void StoreTicks(int64_t ticks);

  mutable OrvBasic::Common::PrefsStorage prefs_;
  mutable OrvBasic::Common::SLong offlineTime_;
  OrvBasic::Common::EngineEpoch epoch_;
  int32_t quitListener_ = -1;
};

// OfflineEarnings: the local clock's ticks, the stored quit moment and the reward.
#include "progression/offline_earnings.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/app_events.h"
#include "engine/platform/log.h"
#include "game/ships/ship_context.h"
#include "game/data/shop_skill_config.h"
#include "game/data/stored_read.h"

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Tick 0 (year 1) is never a real quit moment; the stored value reads as this when absent.
constexpr int64_t kNothingStored = 0;

using Ticks = std::chrono::duration<int64_t, std::ratio<1, OfflineEarnings::kTicksPerSecond>>;

// Seconds east of UTC of the local clock at `seconds` since 1970.
int64_t UtcOffset(time_t seconds) {
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// The level value counts whole gold only; anything that is not a usable number pays nothing.
int64_t WholeGold(float value) {
  if (!std::isfinite(value) || value <= 0.0f) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int64_t>(value);
}

}  // namespace

OfflineEarnings::OfflineEarnings() {
  offlineTime_.Def(kNothingStored);
  engine::Engine* run = engine::Engine::TryGet();
  if (run != nullptr) quitListener_ = run->appEvents().OnQuit([this] { SetOfflineTime(); });
}

OfflineEarnings::~OfflineEarnings() {
  if (quitListener_ >= 0 && epoch_.IsCurrent()) engine::Engine::Get().appEvents().Remove(quitListener_);
}

int64_t OfflineEarnings::LocalTicks(std::chrono::system_clock::time_point time) {
  const Ticks sinceUnix = std::chrono::duration_cast<Ticks>(time.time_since_epoch());
  const time_t seconds = std::chrono::system_clock::to_time_t(time);
  return kUnixEpochTicks + sinceUnix.count() + UtcOffset(seconds) * kTicksPerSecond;
}

int64_t OfflineEarnings::NowTicks() { return LocalTicks(std::chrono::system_clock::now()); }

void OfflineEarnings::StoreTicks(int64_t ticks) { ReadStored(offlineTime_, prefs_, "OfflineTime").Value(ticks); }

void OfflineEarnings::SetOfflineTime() { StoreTicks(NowTicks()); }

void OfflineEarnings::SetOfflineTime(std::chrono::system_clock::time_point date) {
  StoreTicks(LocalTicks(date));
  const time_t seconds = std::chrono::system_clock::to_time_t(date);
  tm local{};
  char text[32] = "?";
  if (localtime_r(&seconds, &local) != nullptr) strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  engine::Log::Debug(std::string("保存时间:") + text);
}

int64_t OfflineEarnings::GetOfflineTime(int64_t nowTicks) const {
  const int64_t stored = ReadStored(offlineTime_, prefs_, "OfflineTime").Value();
  return stored == kNothingStored ? nowTicks : stored;
}

int32_t OfflineEarnings::GetOfflineReward() const {
  const ShopSkillConfig* shop = ShipContext::ShopSkill();
  if (shop == nullptr) {
    engine::Log::Warning("OfflineEarnings: no shop table to price the offline reward; it is 0");
    return 0;
  }
  return GetOfflineReward(*shop, NowTicks());
}

int32_t OfflineEarnings::GetOfflineReward(const ShopSkillConfig& shop, int64_t nowTicks) const {
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(nowTicks, GetOfflineTime(nowTicks), &elapsed)) {
    elapsed = std::numeric_limits<int64_t>::max();  // only a nonsense stored moment gets here
  }
  // A moment in the future pays nothing, whatever OfflineTimeMin says.
  if (elapsed < 0) return 0;
  const int64_t minutes = elapsed / kTicksPerMinute;
  if (minutes < shop.OfflineTimeMin) return 0;
  const int64_t paid = std::clamp<int64_t>(minutes, 0, std::max(0, shop.OfflineTimeMax));
  const int64_t perBlock = WholeGold(shop.GetCurrentSkill(ShopSkillType::SkillOfflineReward).value);
  // Both factors fit in 31 bits, so the product fits in 64.
  return static_cast<int32_t>(std::min<int64_t>((paid / 5) * perBlock, std::numeric_limits<int32_t>::max()));
}

// CDMgr: cooldowns by string key. Each remembers when a period of a given length ends, on the
// real-time clock (unscaled, seconds since the engine run started); the manager's frame update
// marks the ones that ran out, announces them and forgets them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/pool/mono_singletion.h"

namespace OrvBasic::Common {

class CD {
 public:
  // Called once when the period runs out.
  std::function<void()> OnCDOver;
  // Length of the period, in seconds.
  float time = 0;
  // Real-time clock reading when the cooldown was set.
  float startTime = 0;
  // Kept for its place in the record; nothing sets or reads it.
  float cur = 0;
  bool isOver = false;

  // Seconds left; negative once the period has run out.
  float LeftTime() const;
  // Fraction left, 1 at the start down to 0 (and below once over); 0 for a zero length.
  float Percent() const;
  // Becomes over, and announces it, once `time` has passed since `startTime`.
  void Update(float now);
};

class CDMgr final : public MonoSingletion<CDMgr> {
 public:
  // Raised with the key when a cooldown runs out or is cancelled.
  std::function<void(const std::string&)> OnCDOver;

  // Starts or restarts the cooldown `key` with length `time`; a length of 0 cancels it. `cur` is
  // not used.
  static void SetCD(const std::string& key, float time, float cur = 0);
  // Seconds left; 0 for an absent key, negative once run out and before the entry is removed.
  static float LeftTime(const std::string& key);
  // Fraction left; 0 for an absent key.
  static float Percent(const std::string& key);
  // The key is present and has time left.
  static bool HaveCD(const std::string& key);

  // The real-time clock the cooldowns are measured on.
  static float Now();

  void Update() override;

 private:
  void InstanceSetCD(const std::string& key, float time);
  float InstanceLeftTime(const std::string& key) const;
  float InstancePercent(const std::string& key) const;
  void RaiseCDOver(const std::string& key);

  // Ordered: the frame update announces expiries in key order.
  std::map<std::string, std::shared_ptr<CD>> cdDic;
  // Keys of cooldowns that ran out during the current walk, removed after it.
  std::deque<std::string> removeCD;
};

}  // namespace OrvBasic::Common

// CDMgr: setting, reading and expiring cooldowns.
#include "framework/timer/cd_mgr.h"

#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace OrvBasic::Common {

float CD::LeftTime() const { return time - (CDMgr::Now() - startTime); }

float CD::Percent() const { return time == 0 ? 0.f : LeftTime() / time; }

void CD::Update(float now) {
  if (isOver || time > now - startTime) return;
  isOver = true;
  if (OnCDOver) {
    auto callback = OnCDOver;  // the callback may restart this very entry
    callback();
  }
}

float CDMgr::Now() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? static_cast<float>(e->clock().realtimeSinceStartup()) : 0.f;
}

void CDMgr::SetCD(const std::string& key, float time, float cur) {
  if (CDMgr* m = Instance()) m->InstanceSetCD(key, time);
}

float CDMgr::LeftTime(const std::string& key) {
  CDMgr* m = Instance();
  return m ? m->InstanceLeftTime(key) : 0.f;
}

float CDMgr::Percent(const std::string& key) {
  CDMgr* m = Instance();
  return m ? m->InstancePercent(key) : 0.f;
}

bool CDMgr::HaveCD(const std::string& key) {
  CDMgr* m = Instance();
  return m && m->cdDic.contains(key) && m->InstanceLeftTime(key) > 0;
}

void CDMgr::InstanceSetCD(const std::string& key, float time) {
  auto it = cdDic.find(key);
  if (time == 0) {
    // A cancellation is announced like an expiry.
    if (it == cdDic.end()) return;
    it->second->isOver = true;  // an update walk holding it must not announce it again
    cdDic.erase(it);
    RaiseCDOver(key);
    return;
  }
  std::shared_ptr<CD> cd;
  if (it != cdDic.end()) {
    cd = it->second;
  } else {
    cd = std::make_shared<CD>();
    cd->OnCDOver = [this, key] {
      removeCD.push_back(key);
      RaiseCDOver(key);
    };
    cdDic.emplace(key, cd);
  }
  cd->time = time;
  cd->startTime = Now();
  cd->isOver = false;
}

float CDMgr::InstanceLeftTime(const std::string& key) const {
  auto it = cdDic.find(key);
  return it == cdDic.end() ? 0.f : it->second->LeftTime();
}

float CDMgr::InstancePercent(const std::string& key) const {
  auto it = cdDic.find(key);
  return it == cdDic.end() ? 0.f : it->second->Percent();
}

void CDMgr::RaiseCDOver(const std::string& key) {
  if (!OnCDOver) return;
  auto callback = OnCDOver;
  callback(key);
}

void CDMgr::Update() {
  // Walk a snapshot: an announcement may set or cancel cooldowns, which changes the map.
  std::vector<std::shared_ptr<CD>> entries;
  entries.reserve(cdDic.size());
  for (const auto& [key, cd] : cdDic) entries.push_back(cd);
  const float now = Now();
  for (const auto& cd : entries) cd->Update(now);
  while (!removeCD.empty()) {
    std::string key = std::move(removeCD.front());
    removeCD.pop_front();
    // A cooldown restarted from its own announcement is running again: keep it.
    auto it = cdDic.find(key);
    if (it != cdDic.end() && it->second->isOver) cdDic.erase(it);
  }
}

}  // namespace OrvBasic::Common

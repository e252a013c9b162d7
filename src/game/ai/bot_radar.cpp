// BotRadar: the run's marker maker, forgotten when a new engine run begins.
#include "game/ai/bot_radar.h"

#include "framework/pool/engine_epoch.h"

namespace {

struct RunMaker {
  OrvBasic::Common::EngineEpoch epoch;
  BotRadar::Maker maker;
};

RunMaker& Current() {
  static RunMaker current;
  return current;
}

}  // namespace

namespace BotRadar {

void SetMaker(Maker maker) {
  RunMaker& current = Current();
  current.epoch = OrvBasic::Common::EngineEpoch();
  current.maker = std::move(maker);
}

std::unique_ptr<IBotRadar> Make(SkyhullAI& host) {
  RunMaker& current = Current();
  if (!current.maker || !current.epoch.IsCurrent()) return nullptr;
  return current.maker(host);
}

}  // namespace BotRadar

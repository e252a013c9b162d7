// FleetFiller: fills each host of the match roster once, at the first Play frame that sees it.
#include "game/flow/fleet_filler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_player.h"

void FleetFiller::Update() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->GameStatus() != SBGameStatus::GameStatus::Play) {
    filled_.clear();
    return;
  }
  ::GameLogic* logic = main->GameLogic();
  if (logic == nullptr || !logic->FactoryMgr) return;
  const size_t before = filled_.size();
  for (const engine::Ref<SkyhullBase>& ref : logic->FactoryMgr->skyhullPoolList) {
    SkyhullBase* host = ref.Get();
    if (host == nullptr || !host->gameObject().activeInHierarchy()) continue;
    if (std::find(filled_.begin(), filled_.end(), host->id()) != filled_.end()) continue;
    filled_.push_back(host->id());
    // AddSkyhullChild stops by itself at the last formation point.
    host->SpwnAirChilds(static_cast<int32_t>(host->trianglePointList.size()) - host->childAirPlaneCount());
    // A fleet grown one plane at a time has pulled the camera back on its way; a filled one
    // jumps past the counts that do it.
    if (auto* player = dynamic_cast<SkyhullPlayer*>(host)) player->TweenCamera();
  }
  if (filled_.size() != before) {
    char line[96];
    std::snprintf(line, sizeof line, "FleetFiller: %zu fleets full at %.2f s", filled_.size(),
                  engine::Engine::Get().clock().realtimeSinceStartup());
    engine::Log::Info(line);
  }
}

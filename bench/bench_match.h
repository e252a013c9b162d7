// What the match benches share: a game started straight into a match, the planes counted, and
// a checksum of the world that shows two runs stepped the simulation alike.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_child.h"

namespace bench {

// The game of `tables` in `engine`, through its first hall frame and the guide into Play.
inline GameMain* StartMatch(engine::Engine& engine, GameTables& tables) {
  RegisterGameTemplates(engine.assets());
  GameMain* main = BuildGameScene(engine, tables, nullptr);
  engine.Step();
  main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
  main->SwitchToGameStatus(SBGameStatus::GameStatus::Play);
  return main;
}

// FNV-1a over the bits of every host's and plane's pose: the same steps give the same number,
// so a change that claims to leave the simulation alone can show it did.
inline uint64_t WorldChecksum(FactoryMgr& factory) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 4; ++k) {
      h ^= (bits >> (8 * k)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  auto pose = [&mix](const engine::Transform& t) {
    const engine::Vector3 p = t.position();
    const engine::Quaternion q = t.rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
  };
  for (const auto& host : factory.skyhullPoolList) {
    SkyhullBase* ship = host.Get();
    if (!ship) continue;
    pose(ship->transform());
    for (const auto& child : ship->skyhullChildrenList)
      if (const SkyhullChild* plane = child.Get()) pose(plane->transform());
  }
  return h;
}

inline int64_t CountChildren(FactoryMgr& factory) {
  int64_t n = 0;
  for (const auto& host : factory.skyhullPoolList)
    if (SkyhullBase* ship = host.Get()) n += ship->childAirPlaneCount();
  return n;
}

}  // namespace bench

// A match world for the bullet and food tests: the shipped tables, a GameMain held in the hall
// with no world of its own, a GameLogic with its match factory, every template, and helpers to
// place host ships and step the fixed step one 0.02 s step at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/ships/skyhull_base.h"
#include "game/data/skyhull_config.h"
#include "game/ships/ship_templates.h"
#include "game/data/shop_skill_config.h"
#include "support/engine_fixture.h"

namespace combat_test {

class CombatWorld : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
    RegisterGameTemplates(engine.assets());
    {
      engine::Scene::BuildScope scope(scene());
      main = scene().CreateObject("GameMain")->AddComponent<GameMain>();
      main->SkyhullCfg(tables.SkyhullCfg.get());
      main->mainCfg(tables.mainCfg.get());
      main->UserCfg(tables.UserCfg.get());
      main->shopSkillCfg(tables.shopSkillCfg.get());
      main->SkyhullAICfg(tables.SkyhullAICfg.get());
      main->mapConfig(tables.mapConfig.get());
      // Already in the hall, so the switch to the hall at the first frame builds no world.
      main->GameStatus(SBGameStatus::GameStatus::Hall);
    }
    logic = scene().CreateObject("GameLogic")->AddComponent<GameLogic>();
    logic->FactoryMgr = std::make_unique<::FactoryMgr>(engine.assets());
    main->GameLogic(logic);
    // A frame of no time: every Start runs, no fixed step does.
    engine.Step(0.0);
  }

  // The world goes before the tables it reads (they are members of this fixture, the engine of
  // its base, so they would otherwise die first).
  void TearDown() override {
    scene().Clear();
    engine.Step(0.0);
  }

  FactoryMgr& factory() { return *logic->FactoryMgr; }
  MainConfig& mainCfg() { return *tables.mainCfg; }

  // A host ship of skin row 0 in palette colour `color` at `pos`, facing +z, with `children`
  // child planes, standing still (Ready).
  SkyhullBase* MakeHost(engine::Vector3 pos, int32_t children = 0, bool player = false, int32_t color = 0) {
    SkyhullBase* host = nullptr;
    {
      engine::Scene::BuildScope scope(scene());
      host = BuildSkyhullShip<SkyhullBase>(scene(), nullptr, player ? "Player" : "Host");
    }
    host->IsPlayer(player);
    host->UserName(player ? "Pilot" : "Rival" + std::to_string(++hostCount_));
    host->SetSkinMaterials(0, color);
    host->transform().position(pos);
    host->SpwnAirChilds(children);
    engine.Step(0.0);
    return host;
  }

  // One frame holding exactly one fixed step of 0.02 s.
  void FixedStep() {
    const double before = engine.clock().fixedTime();
    engine.Step(engine.clock().fixedDeltaTime());
    ASSERT_NEAR(engine.clock().fixedTime() - before, engine.clock().fixedDeltaTime(), 1e-6);
  }

  GameTables tables;
  GameMain* main = nullptr;
  GameLogic* logic = nullptr;

 private:
  int32_t hostCount_ = 0;
};

}  // namespace combat_test

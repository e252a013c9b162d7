// BotArena: a small staged arena for the bot tests. The real tables and templates, the game
// scene through its hall (the player's ship stands at a begin point), then the floor food is
// cleared and the status set to Play without the match set-up: no bots, no refill, the clock
// and the radius are the test's. Bots are placed by hand with a row the test owns; they stand
// still (no speed, no turning) unless a test says otherwise, so every step is the bot's
// decision alone.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/ai/skyhull_ai.h"
#include "game/data/skyhull_ai_config.h"
#include "game/ai/skyhull_ai_state_base.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/data/main_config.h"
#include "game/ships/food_base.h"
#include "game/ships/ship_templates.h"
#include "game/ships/skyhull_player.h"
#include "support/engine_fixture.h"

namespace skyhull_test {

class BotArena : public EngineTest {
 protected:
  using GS = SBGameStatus::GameStatus;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
    RegisterGameTemplates(engine.assets());
    main = BuildGameScene(engine, tables, nullptr);
    engine.Step();  // GameMain starts and builds the hall
    ASSERT_NE(factory(), nullptr);
    ASSERT_NE(player(), nullptr);
    factory()->FoodFactory.ClearAll();
    main->GameStatus(GS::Play);
    tables.mainCfg->currentRadius = 50.0f;
    tables.mainCfg->currentTime = 100;
    // The player stands far off, facing away, unless a test moves it.
    Place(*player(), engine::Vector3(0, 0, -45), 180.0f);

    row.LeveKey = "Test";
    row.CanGotoAttackTime = 0;
    row.GotoAttackDelayTime = 0;
    row.ForeachAttackRadius = 10;
    row.ForeachAttackAngle = {-30, 30};
    row.RunAwayAngle = {-60, 60};
    row.RunAwayDelayTimer = 1;
    row.MaxAttackTimer = 10;
    row.AttackChildCounts = 0;
    row.ForeachFoodRadius = 10;
    row.EatFoodChildCount = 0;
    row.RunRadius = 8;
    row.FireSkill = {6.0f, 6.0f, 0, ""};
    // A searchlight too small to reach anyone: no shots change the fleets.
    row.RangeSkill = {0.81f, 0.81f, 0, ""};
  }

  // Clears the scene while the engine still runs, so every teardown hook finds it intact.
  void TearDown() override {
    engine.scene().Clear();
    engine.Step();
  }

  FactoryMgr* factory() const { return FactoryMgr::Current(); }
  SkyhullPlayer* player() const {
    FactoryMgr* f = factory();
    return f && !f->skyhullPoolList.empty() ? dynamic_cast<SkyhullPlayer*>(f->skyhullPoolList[0].Get()) : nullptr;
  }

  // The player's steering then holds the new heading.
  static void Place(SkyhullBase& ship, engine::Vector3 at, float yaw) {
    ship.transform().position(at);
    ship.transform().rotation(engine::Quaternion::Euler(0, yaw, 0));
    if (auto* p = dynamic_cast<SkyhullPlayer*>(&ship)) p->SetPlayerTurnAngle();
  }

  // A bot of the roster, standing still at `at` facing `yaw`, with the test's row and
  // `children` child planes. Its first frame has not run yet.
  SkyhullAI* SpawnBot(engine::Vector3 at, float yaw, int32_t children = 4) {
    SkyhullAI* bot = factory()->CreatBot();
    EXPECT_NE(bot, nullptr);
    if (!bot) return nullptr;
    Place(*bot, at, yaw);
    bot->cfg.moveStructs.speed = 0;
    bot->cfg.moveStructs.chaseSpeed = 0;
    bot->cfg.moveStructs.turnSpeed = 0;
    bot->InitAICfg(row, 0);
    bot->SpwnAirChilds(children);
    return bot;
  }

  // A piece lying on the floor at `at`.
  FoodBase* PlaceFood(engine::Vector3 at) {
    FoodBase* food = factory()->FoodFactory.SpawnObject(FactoryMgr::kFoodPath, at);
    EXPECT_NE(food, nullptr);
    if (food) food->foodStatus = FoodBase::FoodStatus::OnGround;
    return food;
  }

  // A frame too short for a fixed step: first frames (Start) run, no bot steps.
  void StartFrame() { engine.Step(0.001); }

  template <class S>
  static S* StateOf(SkyhullAI& bot, SkyhullAIState id) {
    return bot.stateMachine ? dynamic_cast<S*>(bot.stateMachine->GetState(id)) : nullptr;
  }

  // One step of the bot's machine, with a neighbour scan due.
  static void StepMachine(SkyhullAI& bot) {
    if (!bot.stateMachine) return;
    if (auto* s = dynamic_cast<SkyhullAIStateBase*>(bot.stateMachine->CurState())) s->timer = -1.0f;
    bot.stateMachine->OnUpdate();
  }

  GameTables tables;
  GameMain* main = nullptr;
  SkyhullAIConfigStruct row;
};

}  // namespace skyhull_test

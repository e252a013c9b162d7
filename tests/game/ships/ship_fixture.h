// A headless match world for the ship tests: seeded engine, the shipped tables, every template,
// GameMain in the hall (the player's ship with four children, the floor food), plus plain test
// hosts (the ship core without a controller) that join the roster like bots do.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/event/event_dispatch.h"
#include "game/ai/bot_templates.h"
#include "game/data/skyhull_ai_config.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/data/table_loader.h"
#include "game/ships/ship_templates.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_child.h"
#include "game/data/skyhull_config.h"
#include "game/ships/skyhull_player.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"
#include "support/engine_fixture.h"

namespace skyhull_test {

// The ship core alone: it flies, eats and shoots, and nothing steers it.
class ShipTestHost : public SkyhullBase {
 public:
  using SkyhullBase::RefreshChildTransforms;
  using SkyhullBase::UpdateFormation;
};

inline constexpr const char* kTestHostPath = "Test/ShipHost";

class ShipWorldTest : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o = HeadlessOptions();
    o.seed = 11;
    return o;
  }

  ShipWorldTest() : engine(Options()) {}

  void SetUp() override {
    std::string error;
    const std::string data = SKYHULL_DATA_DIR;
    ASSERT_TRUE(LoadTable(data, "SkyhullConfig", *tables.SkyhullCfg, &error)) << error;
    ASSERT_TRUE(LoadTable(data, "MainConfig", *tables.mainCfg, &error)) << error;
    ASSERT_TRUE(LoadTable(data, "UserConfig", *tables.UserCfg, &error)) << error;
    ASSERT_TRUE(LoadTable(data, "ShopSkillConfig", *tables.shopSkillCfg, &error)) << error;
    ASSERT_TRUE(LoadTable(data, "MapConfig", *tables.mapConfig, &error)) << error;
    ASSERT_TRUE(LoadTable(data, "SkyhullAIConfig", *tables.SkyhullAICfg, &error)) << error;
    engine::Assets& assets = engine.assets();
    RegisterGameTemplates(assets);
    if (!assets.Has(ShipTemplates::kAIPath)) RegisterBotTemplates(assets);
    assets.Register(kTestHostPath, [](engine::Scene& scene, engine::Transform* parent) {
      return &BuildSkyhullShip<ShipTestHost>(scene, parent, "ShipTestHost")->gameObject();
    });
    main = BuildGameScene(engine, tables, nullptr);
    engine.Step();  // GameMain's Start: the hall builds the world
    ASSERT_NE(GameMain::Ins(), nullptr);
    ASSERT_NE(factory(), nullptr);
    ASSERT_NE(player(), nullptr);
  }

  FactoryMgr* factory() const { return FactoryMgr::Current(); }
  SkyhullPlayer* player() const {
    GameLogic* logic = GameMain::Ins() ? GameMain::Ins()->GameLogic() : nullptr;
    return logic ? logic->Player.Get() : nullptr;
  }
  SkyhullConfig& shipCfg() { return *tables.SkyhullCfg; }

  // A host of the roster at `pos` facing `yaw` degrees, skin row 0 in `color`, with `children`.
  ShipTestHost* SpawnHost(engine::Vector3 pos, float yaw, int32_t children, int32_t color = 3) {
    engine::SceneObject* obj = engine.assets().Instantiate(kTestHostPath, nullptr);
    if (!obj) return nullptr;
    auto* host = obj->GetComponent<ShipTestHost>();
    if (!host) return nullptr;
    factory()->skyhullPoolList.emplace_back(host);
    host->transform().SetPositionAndRotation(pos, engine::Quaternion::Euler(0, yaw, 0));
    host->SetSkinMaterials(0, color);
    host->SpwnAirChilds(children);
    return host;
  }

  void SetStatus(SBGameStatus::GameStatus s) { GameMain::Ins()->GameStatus(s); }
  void StepSeconds(double seconds) {
    engine.RunFrames(static_cast<int64_t>(seconds / engine.options().frameDelta + 0.5));
  }

  GameTables tables;  // outlives the engine's objects that point at it
  engine::Engine engine;
  GameMain* main = nullptr;
};

// Counts the events of one id with payload type T while it lives.
template <class T>
class EventRecorder {
 public:
  explicit EventRecorder(int32_t id) : id_(id) {
    action_ = EventDispatchSync::Action<T>([this](T v) { values.push_back(v); });
    EventDispatchSync::EventDispatch::RegisterReceiver<T>(id_, action_);
  }
  ~EventRecorder() { EventDispatchSync::EventDispatch::UnRegisterReceiver<T>(id_, action_); }
  EventRecorder(const EventRecorder&) = delete;

  std::vector<T> values;

 private:
  int32_t id_;
  EventDispatchSync::Action<T> action_;
};

}  // namespace skyhull_test

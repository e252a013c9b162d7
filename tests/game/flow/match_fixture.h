// A headless game scene for the flow tests: seeded engine, the shipped tables, every template,
// and GameMain with a screen seam that records what the flow asks of the screens.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/flow/screen_seams.h"
#include "support/engine_fixture.h"

namespace skyhull_test {

// Records every seam call as "open:<path>", "close:<path>", "SetEX", "Glod", "EX", "PreClose".
class RecordingScreens : public ScreenSeams {
 public:
  explicit RecordingScreens(std::vector<std::string>* calls) : calls_(calls) {}
  engine::SceneObject* OpenScreen(const std::string& path) override {
    calls_->push_back("open:" + path);
    return nullptr;
  }
  void CloseScreen(const std::string& path) override { calls_->push_back("close:" + path); }
  void HallSetEX() override { calls_->push_back("SetEX"); }
  void HallPlayGlodAnimation() override { calls_->push_back("Glod"); }
  void HallPlayEXAnimation() override { calls_->push_back("EX"); }
  void PlayPreClose() override { calls_->push_back("PreClose"); }

 private:
  std::vector<std::string>* calls_;
};

inline engine::EngineOptions SeededOptions(uint64_t seed) {
  engine::EngineOptions o = HeadlessOptions();
  o.seed = seed;
  return o;
}

class MatchTest : public ::testing::Test {
 protected:
  explicit MatchTest(uint64_t seed = 7) : engine(SeededOptions(seed)) {}

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
    RegisterGameTemplates(engine.assets());
    ASSERT_TRUE(CheckTableTemplates(tables, engine.assets(), &error)) << error;
    EventDispatchSync::EventDispatch::RegisterReceiver<SBGameStatus::GameStatus>(
        EventDispatchSync::EventConst::UpGameStatus,
        EventDispatchSync::Action<SBGameStatus::GameStatus>(
            [this](SBGameStatus::GameStatus s) { broadcasts.push_back(s); }));
  }

  // The scene with a recording seam; one frame runs GameMain's Start, which enters the hall.
  GameMain& Build(std::unique_ptr<ScreenSeams> screens = nullptr) {
    if (!screens) screens = std::make_unique<RecordingScreens>(&calls);
    main = BuildGameScene(engine, tables, std::move(screens));
    engine.Step();
    return *main;
  }

  void RunSeconds(double seconds) { engine.RunFrames(static_cast<int64_t>(seconds / engine.options().frameDelta + 0.5)); }

  // Declared before the engine so they outlive every object of the scene that points at them.
  GameTables tables;
  engine::Engine engine;
  GameMain* main = nullptr;
  std::vector<std::string> calls;
  std::vector<SBGameStatus::GameStatus> broadcasts;
};

}  // namespace skyhull_test

// GameMain's payment of a match in the hall, with the real screens and a preference file: it
// is one transaction (a store stopped at any of its writes leaves the profile wholly before or
// wholly after it), it happens once per match (not again when the tuning panel rebuilds the
// hall), and the player is told when the profile was kept aside or a save failed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/flow/match_fixture.h"
#include "progression/user_config.h"
#include "support/engine_fixture.h"
#include "ui/screens/ui_screen_seams.h"

namespace {

using Status = SBGameStatus::GameStatus;

using skyhull_test::TempFolder;

// The keys one payment writes, as text.
using Profile = std::map<std::string, std::string>;

Profile ReadProfile(engine::PrefsStore& store) {
  return {
      {"Gold", store.GetString("Gold", "absent")},
      {"EX", std::to_string(store.GetInt("EX", -1))},
      {"EXLevel", std::to_string(store.GetInt("EXLevel", -1))},
      {"Level", std::to_string(store.GetInt("Level", -1))},
      {"AirSkin0", std::to_string(store.GetInt("AirSkin0", -1))},
      {"MapStructs0", std::to_string(store.GetInt("MapStructs0", -1))},
  };
}

// One game on a preference file with the real screens, up to the moment its first match is
// over and about to be paid.
class PaidGame {
 public:
  explicit PaidGame(const std::string& prefsPath) : engine_(Options(prefsPath)) {
    std::string error;
    loaded_ = LoadAllTables(SKYHULL_DATA_DIR, tables_, &error);
    EXPECT_TRUE(loaded_) << error;
    RegisterGameTemplates(engine_.assets());
    main_ = BuildGameScene(engine_, tables_, CreateUIScreenSeams(engine_.assets()));
    engine_.Step();
  }

  // Guide, match and settle, as the screens raise them; a win with two kills.
  void PlayToTheSettle() {
    main_->SwitchToGameStatus(Status::Guid);
    main_->SwitchToGameStatus(Status::Play);
    RunSeconds(1.0);
    main_->SwitchToGameStatus(Status::OverLoading);
    RunSeconds(2.5);
    tables_.UserCfg->CurrentRankIndex(0);
    tables_.UserCfg->CurrentKillNum(2);
    // Enough experience that the payment gains a level.
    tables_.UserCfg->EX(tables_.UserCfg->GetNextLevelEX() - 1);
  }
  // The settle screen's button: back to the hall, which pays.
  void Continue() { main_->SwitchToGameStatus(Status::Over); }
  void RunSeconds(double seconds) {
    engine_.RunFrames(static_cast<int64_t>(seconds / engine_.options().frameDelta + 0.5));
  }

  engine::Engine& engine() { return engine_; }
  GameMain& main() { return *main_; }
  ::UserConfig& user() { return *tables_.UserCfg; }

 private:
  static engine::EngineOptions Options(const std::string& prefsPath) {
    engine::EngineOptions options = skyhull_test::SeededOptions(5);
    options.prefsPath = prefsPath;
    return options;
  }

  GameTables tables_;  // before the engine: it outlives the objects pointing at it
  engine::Engine engine_;
  GameMain* main_ = nullptr;
  bool loaded_ = false;
};

TEST(GameMainPayment, AStoreStoppedAtAnyWriteOfThePaymentKeepsItWhole) {
  TempFolder folder;
  Profile before, after;
  {
    PaidGame game(folder.File("reference.sqlite3"));
    game.PlayToTheSettle();
    before = ReadProfile(game.engine().prefs());
    game.Continue();
    after = ReadProfile(game.engine().prefs());
  }
  for (const char* key : {"Gold", "EX", "EXLevel", "AirSkin0", "MapStructs0"}) {
    EXPECT_NE(before[key], after[key]) << key << " is not part of this payment; the test shows nothing for it";
  }

  int stopped = 0;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("stopped at write " + std::to_string(n) + " of the payment");
    const std::string path = folder.File("prefs" + std::to_string(n) + ".sqlite3");
    bool fired = false;
    {
      PaidGame game(path);
      game.PlayToTheSettle();
      ASSERT_EQ(ReadProfile(game.engine().prefs()), before);
      engine::PrefsStore& store = game.engine().prefs();
      store.InjectFault(n, engine::PrefsStore::Fault::Abort);
      const int64_t start = store.writeCount();
      game.Continue();
      fired = store.writeCount() - start >= n;
    }
    // The next start, on the same file.
    std::string error;
    auto reopened = engine::PrefsStore::Open(path, &error);
    ASSERT_TRUE(reopened) << error;
    const Profile found = ReadProfile(*reopened);
    if (!fired) {
      EXPECT_EQ(found, after);
      break;
    }
    EXPECT_TRUE(found == before || found == after) << "half paid: Gold " << found.at("Gold") << ", EX "
                                                    << found.at("EX") << ", EXLevel " << found.at("EXLevel");
    ++stopped;
    ASSERT_LT(n, 40) << "the payment never ended";
  }
  // Each of the payment's rows and its commit was a place to stop.
  EXPECT_GE(stopped, 6);
}

TEST(GameMainPayment, TheHallPaysOnceEvenWhenTheTuningPanelRebuildsIt) {
  TempFolder folder;
  PaidGame game(folder.File("prefs.sqlite3"));
  game.PlayToTheSettle();
  const int64_t goldBefore = game.user().Gold();
  game.Continue();
  game.RunSeconds(2.0);
  const int64_t paid = game.user().Gold();
  const int32_t ex = game.user().EX();
  const int32_t exLevel = game.user().EXLevel();
  ASSERT_GT(paid, goldBefore);
  // The tuning panel's close goes through Over as the settle button does, with no match since.
  game.main().SwitchToGameStatus(Status::Over);
  game.RunSeconds(2.0);
  EXPECT_EQ(game.main().GameStatus(), Status::Hall);
  EXPECT_EQ(game.user().Gold(), paid);
  EXPECT_EQ(game.user().EX(), ex);
  EXPECT_EQ(game.user().EXLevel(), exLevel);
}

// Records the notices the flow gives the player.
class NoticeScreens : public skyhull_test::RecordingScreens {
 public:
  explicit NoticeScreens(std::vector<std::string>* calls) : RecordingScreens(calls), calls_(calls) {}
  void ShowNotice(const std::string& text) override { calls_->push_back("notice:" + text); }

 private:
  std::vector<std::string>* calls_;
};

int Notices(const std::vector<std::string>& calls, const std::string& part) {
  int n = 0;
  for (const std::string& call : calls) n += call.starts_with("notice:") && call.find(part) != std::string::npos;
  return n;
}

TEST(GameMainPayment, ThePlayerIsToldOnceOfAProfileKeptAsideAndOfAFailedSave) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  std::ofstream(path) << "not a database, whatever it once was\n";
  GameTables tables;
  std::string error;
  ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
  engine::EngineOptions options = skyhull_test::SeededOptions(3);
  options.prefsPath = path;
  engine::Engine engine(options);
  ASSERT_FALSE(engine.prefs().keptAside().empty());
  RegisterGameTemplates(engine.assets());
  std::vector<std::string> calls;
  GameMain* main = BuildGameScene(engine, tables, std::make_unique<NoticeScreens>(&calls));
  engine.Step();
  EXPECT_EQ(Notices(calls, "kept aside"), 1);
  main->SwitchToGameStatus(Status::Over);  // a later hall says it no more
  engine.Step();
  EXPECT_EQ(Notices(calls, "kept aside"), 1);

  EXPECT_EQ(Notices(calls, "could not be saved"), 0);
  engine.prefs().InjectFault(1, engine::PrefsStore::Fault::Fail);
  tables.UserCfg->Gold(40);
  engine.Step();
  EXPECT_EQ(Notices(calls, "could not be saved"), 1);
  engine.prefs().InjectFault(1, engine::PrefsStore::Fault::Fail);
  tables.UserCfg->Gold(50);
  engine.Step();
  EXPECT_EQ(Notices(calls, "could not be saved"), 1) << "told once a run";
  EXPECT_EQ(tables.UserCfg->Gold(), 50);
}

}  // namespace

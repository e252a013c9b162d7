// The leaderboard end to end: headless players with their own machine ids play seeded matches
// through the real flow and screens against the data server and a real Redis on loopback, and
// the leaderboard screen shows what Redis holds; with the server or Redis stopped mid-run the
// game shows offline and plays on, and the best score reaches the board once it is back.
#include "game/flow/rank_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/common/common_tool.h"
#include "game/ai/autopilot.h"
#include "game/flow/country_codes.h"
#include "engine/prefs/prefs_store.h"
#include "game/flow/game_main.h"
#include "game/flow/headless_match.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/flow/match_driver.h"
#include "game/flow/match_fixture.h"
#include "rank_store.h"
#include "server/data_server_fixture.h"
#include "services/net/data_server_config.h"
#include "services/net/net_mgr.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_rank.h"
#include "ui/screens/ui_screen_seams.h"

namespace {

using skyhull_server::RankStore;

// One player's run of the game: a fresh install (its own machine id) with the data server's
// address stored, the real screens, the autopilot and the match driver.
class GameRun {
 public:
  GameRun(uint64_t seed, const std::string& serverHost) {
    OrvBasic::Common::CommonTool::ForgetMachineID();
    std::string error;
    loaded_ = LoadAllTables(SKYHULL_DATA_DIR, tables_, &error);
    engine_ = std::make_unique<engine::Engine>(skyhull_test::SeededOptions(seed));
    engine_->prefs().SetString(OrvBasic::Common::DataServerConfig::kHostPrefKey, serverHost);
    RegisterGameTemplates(engine_->assets());
    main_ = BuildGameScene(*engine_, tables_, CreateUIScreenSeams(engine_->assets()));
    {
      engine::Scene::BuildScope scope(engine_->scene());
      engine_->scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
    }
    seed_ = seed;
  }
  ~GameRun() {
    driver_.reset();
    engine_.reset();
  }

  bool ready() const { return loaded_ && main_ != nullptr && main_->RankBoard() != nullptr; }
  RankBoard& board() { return *main_->RankBoard(); }
  GameMain& main() { return *main_; }
  engine::Scene& scene() { return engine_->scene(); }

  // Plays `count` more matches, each to the next hall's payment.
  bool PlayMatches(int32_t count) {
    played_ += count;
    driver_ = std::make_unique<MatchDriver>(*engine_, count, seed_ + static_cast<uint64_t>(played_));
    const int64_t cap = static_cast<int64_t>(kMatchFrameSeconds / engine_->options().frameDelta) * count;
    for (int64_t frame = 0; frame < cap && !driver_->done(); ++frame) {
      engine_->Step();
      driver_->Tick();
    }
    return driver_->done();
  }

  // Steps frames (the game pumps its channel in each) until `done`, for at most ten seconds of
  // wall-clock time: the server answers on its own threads.
  bool StepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  UIRank* OpenBoard() {
    engine::SceneObject* object = main_->CreateUIByPath("Game/UI/UIRank");
    engine_->Step();  // the screen's first frame
    return object != nullptr ? object->GetComponent<UIRank>() : nullptr;
  }

 private:
  GameTables tables_;  // outlives the engine
  bool loaded_ = false;
  std::unique_ptr<engine::Engine> engine_;
  GameMain* main_ = nullptr;
  std::unique_ptr<MatchDriver> driver_;
  uint64_t seed_ = 0;
  int32_t played_ = 0;
};

class RankBoardEndToEnd : public server_test::DataServerTest {
 protected:
  std::string Host() const { return "127.0.0.1:" + std::to_string(server->port()); }

  std::optional<float> StoredScore(const std::string& machine) {
    auto score = Redis({"ZSCORE", RankStore::BoardKey(19, 1), machine});
    if (!score || score->type != skyhull_server::RedisValue::Type::String) return std::nullopt;
    return std::stof(score->text);
  }
  std::string StoredField(const std::string& machine, const char* field) {
    auto value = Redis({"HGET", RankStore::PlayerKey(19, machine), field});
    return value && value->type == skyhull_server::RedisValue::Type::String ? value->text : "";
  }

  // A match's best reached Redis and a board showed it.
  bool Delivered(GameRun& run) {
    const std::string machine = run.board().machine();
    const float best = run.board().bestScore();
    return run.StepUntil([&] {
      if (!run.board().scorePending()) return true;
      if (run.board().state() == RankBoard::State::Ready && StoredScore(machine) == best) run.board().Refresh();
      return false;
    });
  }
};

TEST_F(RankBoardEndToEnd, TwoPlayersAreRankedAndSeeEachOthersNameAndCountry) {
  std::string machineA;
  float bestA = 0.0f;
  {
    GameRun a(11, Host());
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(a.board().online());
    ASSERT_TRUE(a.PlayMatches(1));
    ASSERT_TRUE(Delivered(a));
    machineA = a.board().machine();
    bestA = a.board().bestScore();
    // The name on the hall's plate is sent once the edit is committed, not on every key.
    UIHall* hall = a.scene().FindObjectOfType<UIHall>();
    ASSERT_NE(hall, nullptr);
    engine::InputField* name = hall->uerNameIput.Get();
    ASSERT_NE(name, nullptr);
    const size_t inFlight = a.main().NetMgr()->webchannel().trackedCount();
    name->ActivateInputField();
    name->text("Ali");
    name->text("Alice");
    EXPECT_EQ(a.main().NetMgr()->webchannel().trackedCount(), inFlight);
    name->DeactivateInputField();
    EXPECT_EQ(a.main().NetMgr()->webchannel().trackedCount(), inFlight + 1);
    // The country from the leaderboard's picker, its arrows walking the list.
    UIRank* screen = a.OpenBoard();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 200 && a.board().countryID() != 276; ++i) screen->OnButtonClickCallBack("CountryRight", nullptr);
    ASSERT_EQ(a.board().countryID(), 276);
    EXPECT_EQ(screen->countryTex->text(), "Country DE");
    // Each press stores the choice; the requests go one at a time, so the last choice lands.
    ASSERT_TRUE(a.StepUntil([&] { return StoredField(machineA, "nick") == "Alice" && StoredField(machineA, "country") == "276"; }));
  }
  EXPECT_EQ(StoredScore(machineA), bestA);

  GameRun b(22, Host());
  ASSERT_TRUE(b.ready());
  const std::string machineB = b.board().machine();
  ASSERT_NE(machineA, machineB);
  ASSERT_TRUE(b.PlayMatches(1));
  ASSERT_TRUE(Delivered(b));
  const float bestB = b.board().bestScore();
  EXPECT_EQ(StoredScore(machineB), bestB);

  UIRank* screen = b.OpenBoard();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(b.StepUntil([&] {
    const GameRankList* list = b.board().board();
    return list != nullptr && list->list.size() == 2 && b.board().state() == RankBoard::State::Ready;
  }));
  const GameRankList& list = *b.board().board();
  EXPECT_GE(list.list[0].Num, list.list[1].Num);
  const bool aLeads = bestA > bestB || (bestA == bestB && machineA > machineB);
  EXPECT_EQ(list.UserRank, aLeads ? 2 : 1);
  EXPECT_EQ(list.UserNum, bestB);

  // Row by row, what the screen shows is what Redis holds, in Redis's order.
  auto top = Redis({"ZRANGE", RankStore::BoardKey(19, 1), "0", "-1", "REV", "WITHSCORES"});
  ASSERT_TRUE(top);
  ASSERT_EQ(top->elements.size(), 4u);
  std::vector<UIRank::ShownRow> rows = screen->ShownRows();
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string machine = top->elements[2 * i].text;
    const std::string nick = StoredField(machine, "nick");
    const std::string country = StoredField(machine, "country");
    EXPECT_EQ(rows[i].rank, std::to_string(i + 1));
    EXPECT_EQ(rows[i].nickName, nick.empty() ? "-" : nick);
    EXPECT_EQ(rows[i].country, std::string(CountryCodes::Alpha2(country.empty() ? 0 : std::stoi(country))));
    EXPECT_EQ(rows[i].score, UIRank::ScoreText(std::stof(top->elements[2 * i + 1].text)));
    EXPECT_EQ(rows[i].own, machine == machineB) << "row " << i;
  }
  const size_t rowA = aLeads ? 0 : 1;
  EXPECT_EQ(rows[rowA].nickName, "Alice");
  EXPECT_EQ(rows[rowA].country, "DE");
}

TEST_F(RankBoardEndToEnd, ServerDownMidRunShowsOfflineAndTheBestScoreArrivesLater) {
  const int port = server->port();
  GameRun run(33, Host());
  ASSERT_TRUE(run.ready());
  ASSERT_TRUE(run.StepUntil([&] { return run.board().state() == RankBoard::State::Ready; }));

  server.reset();
  ASSERT_TRUE(run.PlayMatches(1));  // the game plays on
  const float best = run.board().bestScore();
  EXPECT_TRUE(run.board().scorePending());
  UIRank* screen = run.OpenBoard();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return run.board().state() == RankBoard::State::Unreachable; }));
  ASSERT_TRUE(screen->statusTex);
  EXPECT_TRUE(screen->statusTex->gameObject().activeSelf());
  EXPECT_EQ(screen->statusTex->text().rfind("Offline", 0), 0u) << screen->statusTex->text();
  EXPECT_FALSE(StoredScore(run.board().machine()));

  StartServer(port);
  run.board().Refresh();
  ASSERT_TRUE(Delivered(run));
  EXPECT_EQ(StoredScore(run.board().machine()), best);
  EXPECT_FALSE(screen->statusTex->gameObject().activeSelf());
  ASSERT_EQ(screen->ShownRows().size(), 1u);
  EXPECT_TRUE(screen->ShownRows()[0].own);
}

TEST_F(RankBoardEndToEnd, RedisDownMidRunShowsOfflineUntilItIsBack) {
  GameRun run(44, Host());
  ASSERT_TRUE(run.ready());
  UIRank* screen = run.OpenBoard();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return run.board().state() == RankBoard::State::Ready; }));

  const int port = redis.port();
  redis.Stop();
  run.board().Refresh();
  ASSERT_TRUE(run.StepUntil([&] { return run.board().state() == RankBoard::State::Unreachable; }));
  EXPECT_EQ(screen->statusTex->text().rfind("Offline", 0), 0u) << screen->statusTex->text();

  ASSERT_TRUE(redis.Start(port));
  run.board().Refresh();
  ASSERT_TRUE(run.StepUntil([&] { return run.board().state() == RankBoard::State::Ready; }));
  // This Redis kept nothing: online again, with an empty board.
  EXPECT_EQ(screen->statusTex->text(), "No scores yet: play a match");
}

TEST(RankBoard, WithoutAnAddressTheGameIsOfflineAndSendsNothing) {
  engine::Engine engine(skyhull_test::HeadlessOptions());
  OrvBasic::Common::NetMgr net;
  RankBoard board(net, engine.prefs(), "Pilot", "FR");
  EXPECT_FALSE(board.online());
  EXPECT_EQ(board.state(), RankBoard::State::NoServer);
  // The locale's region is the first default of the country, and is kept.
  EXPECT_EQ(board.countryID(), 250);
  board.SubmitMatchScore(12.0f);
  board.SubmitMatchScore(7.0f);
  EXPECT_FLOAT_EQ(board.bestScore(), 12.0f);
  EXPECT_TRUE(board.scorePending());
  board.Refresh();
  EXPECT_EQ(net.webchannel().trackedCount(), 0u);
  RankBoard again(net, engine.prefs(), "Pilot", "JP");
  EXPECT_EQ(again.countryID(), 250);
}

}  // namespace

namespace {

class UIRankTest : public RankBoardEndToEnd {};

TEST_F(UIRankTest, PagesTheFiftyBestAndShowsTheOwnPlaceBelowThem) {
  GameRun run(55, Host());
  ASSERT_TRUE(run.ready());
  RankStore store(*redisPool);
  for (int i = 1; i <= 57; ++i) {
    ASSERT_TRUE(store.SubmitScore(19, 1, server_test::MachineOf(i), static_cast<float>(i), "P" + std::to_string(i)));
  }
  ASSERT_TRUE(store.SubmitScore(19, 1, run.board().machine(), 0.5f, "Me"));

  UIRank* screen = run.OpenBoard();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return run.board().board() != nullptr && !run.board().board()->list.empty(); }));
  EXPECT_EQ(screen->pageCount(), 5);
  std::vector<UIRank::ShownRow> rows = screen->ShownRows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().rank, "1");
  EXPECT_EQ(rows.front().nickName, "P57");
  EXPECT_EQ(rows.front().score, "57");
  screen->OnButtonClickCallBack("PrevPage", nullptr);  // stays on the first
  EXPECT_EQ(screen->page(), 0);
  for (int i = 0; i < 7; ++i) screen->OnButtonClickCallBack("NextPage", nullptr);
  EXPECT_EQ(screen->page(), 4);  // the last
  rows = screen->ShownRows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().rank, "41");
  EXPECT_EQ(rows.back().rank, "50");
  for (const UIRank::ShownRow& row : rows) EXPECT_FALSE(row.own);
  EXPECT_EQ(screen->ownTex->text(), "You: #58  0.5");
}

}  // namespace

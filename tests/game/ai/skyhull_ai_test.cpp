// SkyhullAI: the bot's first frame, difficulty row, status events, destruction and teardown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/platform/haptics.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ai/bot_arena.h"
#include "game/ai/skyhull_ai_idle.h"
#include "game/flow/game_logic.h"
#include "game/ships/name_label.h"
#include "progression/user_config.h"

using engine::Vector3;

namespace skyhull_test {
namespace {

// Stages single bots in the BotArena and checks what their lifecycle leaves behind: which parts
// exist before the first frame, after it, and after a hit, a status event or an explicit close.
// Most tests follow one path: SpawnBot places a ship whose state machine does not exist yet,
// StartFrame runs its first frame and builds the machine, steering and marker, then the test acts
// and reads the bot's fields. Reading the machine before StartFrame would meet a null pointer.
// Marker tests install their maker before that frame, because the marker is requested there.
class SkyhullAITest : public BotArena {};

// Records what happens to the markers the run's maker hands out.
struct RadarLog {
  // The counts live outside the marker because the bot drops its marker on closing; they can still
  // be read when skyhullRadar is already null.
  int32_t made = 0, updates = 0, closes = 0;
};
class RecordingRadar final : public IBotRadar {
 public:
  // Keeps a reference, not a copy, so the log must outlive every use of the marker. Construction
  // itself counts as made.
  explicit RecordingRadar(RadarLog& log) : log_(log) { ++log_.made; }
  void OnUpdate() override { ++log_.updates; }
  void Close() override { ++log_.closes; }

 private:
  RadarLog& log_;
};

// AIState has to answer in three situations: with no machine it reads Idle, with a fresh machine
// it reads the real current state, also Idle, and with a machine whose current state was reset it
// reads EatFood.
TEST_F(SkyhullAITest, AIStateReadsIdleBeforeFirstFrameAndEatFoodWithoutCurrentState) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  EXPECT_EQ(bot->stateMachine, nullptr);
  EXPECT_EQ(bot->AIState(), SkyhullAIState::Idle);
  StartFrame();
  ASSERT_NE(bot->stateMachine, nullptr);
  EXPECT_EQ(bot->AIState(), SkyhullAIState::Idle);
  bot->stateMachine->ResetState();
  EXPECT_EQ(bot->AIState(), SkyhullAIState::EatFood);
}

TEST_F(SkyhullAITest, FirstFrameMakesItAliveWithNameLevelSteeringAndFourStates) {
  tables.UserCfg->Level(3);
  // CreatBot is called directly because SpawnBot would zero the speeds and install the test's row,
  // while this test compares speed and turn speed with the table. The level is set beforehand, as
  // the bot's DiffIndex is expected to reflect it before any frame has run.
  SkyhullAI* bot = factory()->CreatBot();
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->DiffIndex(), 3);
  EXPECT_EQ(bot->status, SkyhullStatus::Ready);
  StartFrame();
  EXPECT_EQ(bot->status, SkyhullStatus::Alive);
  EXPECT_FALSE(bot->UserName().empty());
  ASSERT_NE(bot->texNickName.Get(), nullptr);
  EXPECT_EQ(bot->texNickName->text, bot->UserName());
  EXPECT_GE(bot->Level(), 0);
  EXPECT_LE(bot->Level(), SkyhullAI::kMaxBotLevel);
  ASSERT_NE(bot->botTurn(), nullptr);
  const SkyhullMoveCfg& move = tables.SkyhullCfg->SkyhullConfigStructs[0].moveStructs;
  EXPECT_EQ(bot->speed, move.speed);
  EXPECT_EQ(bot->botTurn()->shipMovecfg.turnSpeed, move.turnSpeed);
  EXPECT_EQ(bot->stateMachine->StateCount(), 4u);
}

TEST_F(SkyhullAITest, InitAICfgSizesSearchlightFromRangeSkill) {
  row.RangeSkill.value = 3.0f;
  row.RangeSkill.value2 = 6.0f;
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  bot->InitAICfg(row, 2);
  EXPECT_EQ(bot->AICfg, &row);
  EXPECT_EQ(bot->AILevelIndex, 2);
  // Each range comes out 0.8 smaller: 3.0 gives a width of 2.2 and 6.0 a length of 5.2, with a
  // height of 2. The same sizes must reach the collider's transform, not just the stored field.
  EXPECT_EQ(bot->shootterColliderScale, Vector3(2.2f, 2.0f, 5.2f));
  EXPECT_EQ(bot->shooterCollider->transform().localScale(), Vector3(2.2f, 2.0f, 5.2f));
}

TEST_F(SkyhullAITest, DestroyedBotIsClosedAndRemovedAndOnlyThePlayerCausesHaptics) {
  struct Case {
    bool byPlayer;
    int32_t impacts;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    SkyhullAI* killer = SpawnBot(Vector3(20, 0, 0), 0);
    // Zero children matters: a ship that still has child planes survives OnBeDestroy, as the next
    // test shows.
    SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0, 0);
    StartFrame();
    // Both counters are read again for each case and compared as differences, since the engine and
    // factory carry their totals over from the case before.
    const int32_t impacts = engine.haptics().impactCount();
    const int32_t dead = factory()->deadBotCount;
    // The cast gives both branches the common type SkyhullBase*; player and bot pointers do not
    // convert to each other.
    SkyhullBase* by = c.byPlayer ? static_cast<SkyhullBase*>(player()) : killer;
    main->HapticTimerInteral(-1.0f);  // no pulse in the last 0.05 s
    bot->OnBeDestroy(by, by->UserName());
    EXPECT_EQ(engine.haptics().impactCount() - impacts, c.impacts) << "by player " << c.byPlayer;
    EXPECT_EQ(bot->stateMachine, nullptr);
    EXPECT_EQ(bot->botTurn(), nullptr);
    EXPECT_FALSE(bot->gameObject().activeSelf());
    EXPECT_EQ(factory()->deadBotCount, dead + 1);
    EXPECT_EQ(bot->AIState(), SkyhullAIState::Idle);
  }
}

// The counterpart of the destruction test: with two child planes left, even a hit by the player
// must leave the machine, the active flag and the dead count as they were.
TEST_F(SkyhullAITest, HitWhileChildrenRemainChangesNothing) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0, 2);
  StartFrame();
  bot->OnBeDestroy(player(), player()->UserName());
  EXPECT_NE(bot->stateMachine, nullptr);
  EXPECT_TRUE(bot->gameObject().activeSelf());
  EXPECT_EQ(factory()->deadBotCount, 0);
}

TEST_F(SkyhullAITest, OverLoadingStopsBehaviourAndSteeringAndClosesMarker) {
  RadarLog log;
  BotRadar::SetMaker([&log](SkyhullAI&) { return std::make_unique<RecordingRadar>(log); });
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  ASSERT_EQ(log.made, 1);
  engine.Step();
  EXPECT_GT(log.updates, 0);

  // The status is stored before the event is raised, so a receiver that looks at the game status
  // during the dispatch already finds OverLoading.
  main->GameStatus(GS::OverLoading);
  EventDispatchSync::EventDispatch::Dispatch<SBGameStatus::GameStatus>(EventDispatchSync::EventConst::UpGameStatus,
                                                                       GS::OverLoading);
  EXPECT_EQ(log.closes, 1);
  EXPECT_EQ(bot->skyhullRadar, nullptr);

  auto* idle = StateOf<SkyhullAIIdle>(*bot, SkyhullAIState::Idle);
  // The machine is still there after the event, unlike after a destruction, so a halt has to be
  // shown by values that stand still: the Idle timer and the marker's update count are taken here
  // and must be equal 30 frames later.
  const float idled = idle->UpdateOtherTimer;
  const int32_t updates = log.updates;
  engine.RunFrames(30);
  EXPECT_EQ(idle->UpdateOtherTimer, idled);
  EXPECT_EQ(log.updates, updates);
}

TEST_F(SkyhullAITest, CloseAllComponetDropsMarkerSteeringAndClearedStates) {
  RadarLog log;
  BotRadar::SetMaker([&log](SkyhullAI&) { return std::make_unique<RecordingRadar>(log); });
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  // This second owner keeps the machine alive after the bot lets go of it, so the test can see
  // that its states were cleared (a count of 0) and not merely released along with the bot's
  // pointer.
  std::shared_ptr<SkyhullAI::Machine> machine = bot->stateMachine;
  // Only shows that a state existed before the close. The pointer must not be used afterwards,
  // because the machine has dropped its states by then.
  auto* idle = StateOf<SkyhullAIIdle>(*bot, SkyhullAIState::Idle);
  ASSERT_NE(idle, nullptr);
  bot->CloseAllComponet();
  EXPECT_EQ(log.closes, 1);
  EXPECT_EQ(bot->skyhullRadar, nullptr);
  EXPECT_EQ(bot->botTurn(), nullptr);
  EXPECT_EQ(bot->stateMachine, nullptr);
  EXPECT_EQ(machine->StateCount(), 0u);
  // A bot without a machine drifts on with the ship core only.
  engine.RunFrames(5);
  EXPECT_EQ(bot->AIState(), SkyhullAIState::Idle);
}

// The marker is optional: with a null maker the first frame leaves skyhullRadar null, and later
// frames must cope with that.
TEST_F(SkyhullAITest, WithoutRadarMakerABotHasNoMarker) {
  BotRadar::SetMaker(nullptr);
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  EXPECT_EQ(bot->skyhullRadar, nullptr);
  engine.RunFrames(3);  // late steps run without one
  EXPECT_EQ(bot->status, SkyhullStatus::Alive);
}

TEST_F(SkyhullAITest, CloseFleetReportFromShipCoreReturnsToIdle) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  // The target is set before Attack is entered, so the state has one from the start. No frame runs
  // between GoState and the report, which leaves the report as the cause of the return to Idle.
  bot->TargetTrans = &player()->transform();
  bot->stateMachine->GoState(SkyhullAIState::Attack);
  bot->OnCirclePercentageReturn();
  EXPECT_EQ(bot->AIState(), SkyhullAIState::Idle);
}

TEST_F(SkyhullAITest, SpawnedBotsTakeTheirLevelRowInSpawnOrder) {
  tables.UserCfg->Level(0);
  // Nine entries, one per bot. The first is 2 and the second 0, so a bot that took its own
  // position as its row would be noticed.
  tables.SkyhullAICfg->AiLevelIndexStructs[0].AiLevelIndex = {2, 0, 1, 1, 1, 1, 1, 1, 1};
  main->GameLogic()->CreatBots();
  std::vector<int32_t> rows;
  for (const auto& ref : factory()->skyhullPoolList)
    if (auto* bot = dynamic_cast<SkyhullAI*>(ref.Get())) rows.push_back(bot->AILevelIndex);
  EXPECT_EQ(rows, (std::vector<int32_t>{2, 0, 1, 1, 1, 1, 1, 1, 1}));
  // Index 0 of the pool is the player, hence the first bot is at 1. Its entry is 2, so AICfg must
  // point at row 2 of the table itself, not at a copy.
  auto* first = dynamic_cast<SkyhullAI*>(factory()->skyhullPoolList[1].Get());
  EXPECT_EQ(first->AICfg, &tables.SkyhullAICfg->SkyhullAIConfigStructs[2]);
}

}  // namespace
}  // namespace skyhull_test

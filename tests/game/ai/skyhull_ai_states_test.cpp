// The four bot behaviours on a staged arena: entry and exit conditions and the transitions
// between them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/ai/skyhull_ai_attack.h"
#include "game/ai/skyhull_ai_find_food.h"
#include "game/ai/skyhull_ai_idle.h"
#include "game/ai/skyhull_ai_run_away.h"
#include "game/ai/bot_arena.h"

using engine::Vector3;

namespace skyhull_test {
namespace {

using State = SkyhullAIState;

// Empty fixtures that add nothing to the arena: they give the tests of each behaviour a suite name
// of their own.
class SkyhullAIIdleTest : public BotArena {};
class SkyhullAIFindFoodTest : public BotArena {};
class SkyhullAIAttackTest : public BotArena {};
class SkyhullAIRunAwayTest : public BotArena {};
class SkyhullAIStateBaseTest : public BotArena {};

// --- Idle --------------------------------------------------------------------------------

TEST_F(SkyhullAIIdleTest, StartsAttackAtFirstScanAfterDelay) {
  row.GotoAttackDelayTime = 3.0f;
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  // Distance 5 and bearing 0 satisfy the row's radius and angle window throughout, so only the
  // delay can keep the bot in Idle.
  Place(*player(), Vector3(0, 0, 5), 0);  // beside it from the first step, straight ahead
  StartFrame();
  auto* idle = StateOf<SkyhullAIIdle>(*bot, State::Idle);
  ASSERT_NE(idle, nullptr);
  // The cap of 300 frames ends the loop if the attack never starts, and the assertion after it
  // then fails.
  for (int frame = 0; frame < 60 * 5 && bot->AIState() == State::Idle; ++frame) engine.Step();
  ASSERT_EQ(bot->AIState(), State::Attack);
  // The timer keeps its value from the step that made the decision, so it can still be read after
  // the switch.
  EXPECT_GE(idle->UpdateOtherTimer, 3.0f);
  // Scans come at least every other step of 0.02 s.
  EXPECT_LT(idle->UpdateOtherTimer, 3.0f + 2 * 0.02f + 1e-4f);
  EXPECT_EQ(bot->TargetTrans.Get(), &player()->transform());
}

TEST_F(SkyhullAIIdleTest, AttackDecisionFollowsBearingWindow) {
  struct Case {
    Vector3 enemyAt;
    State expected;
  } cases[] = {
      {Vector3(0, 0, 5), State::Attack},   // straight ahead
      {Vector3(2, 0, 5), State::Attack},   // about 22 degrees right, inside [-30, 30]
      {Vector3(5, 0, 0), State::Idle},     // 90 degrees right
      {Vector3(0, 0, -5), State::Idle},    // behind
      {Vector3(0, 0, 12), State::Idle},    // ahead but beyond ForeachAttackRadius
  };
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  for (const Case& c : cases) {
    // An earlier case may have ended in Attack, so each one is put back into Idle before the
    // player is moved.
    bot->stateMachine->GoState(State::Idle);
    Place(*player(), c.enemyAt, 0);
    // The row's delay and clock limit are both 0 and StepMachine makes a scan due, so one step is
    // enough for the decision.
    StepMachine(*bot);
    EXPECT_EQ(bot->AIState(), c.expected) << "enemy at " << c.enemyAt.x << ", " << c.enemyAt.z;
    bot->stateMachine->GoState(State::Idle);
  }
}

TEST_F(SkyhullAIIdleTest, SmallFleetWithFoodGoesEatingInTheStepItStartsAnAttack) {
  // The fleet of 4 is exactly at the limit, which already counts as small enough to go eating.
  row.EatFoodChildCount = 4;
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0, 4);
  Place(*player(), Vector3(0, 0, 5), 180);
  StartFrame();
  // Without a piece on the floor EatFood would fall back to Idle at once. This one lies about 42
  // away, far beyond ForeachFoodRadius, because the choice on entry is not bound by that radius.
  PlaceFood(Vector3(30, 0.3f, 30));
  auto* attack = StateOf<SkyhullAIAttack>(*bot, State::Attack);
  StepMachine(*bot);
  // The scan started the attack (its target was taken), and the food check overrode it.
  EXPECT_EQ(attack->targetTrans.Get(), &player()->transform());
  EXPECT_EQ(bot->AIState(), State::EatFood);
}

TEST_F(SkyhullAIIdleTest, NeverAttacksAnAttackingBotOrADestroyedHost) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  SkyhullAI* other = SpawnBot(Vector3(0, 0, 5), 0);
  StartFrame();
  // Only the first bot's machine is stepped below, so this one stays in Attack while the other
  // decides. The player stands 45 away and is no candidate.
  other->stateMachine->GoState(State::Attack);
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::Idle);

  // Back in Idle it would be a fair target again, so its being inactive is the only thing left to
  // hold off the attack.
  other->stateMachine->GoState(State::Idle);
  other->gameObject().SetActive(false);  // destroyed hosts stay in the roster, inactive
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::Idle);
}

TEST_F(SkyhullAIIdleTest, PicksNewWanderPointWhenArenaShrinksPastIt) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  auto* idle = StateOf<SkyhullAIIdle>(*bot, State::Idle);
  // A point that is valid at the staged radius of 50 and falls outside once the radius drops to
  // 30.
  idle->target = Vector3(40, 0, 0);
  tables.mainCfg->currentRadius = 30.0f;
  StepMachine(*bot);
  EXPECT_LT(idle->target.magnitude(), 30.0f);
  // The new point has to reach the steering in the same step, or the bot would go on towards the
  // old one.
  EXPECT_EQ(bot->botTurn()->target, idle->target);
}

TEST_F(SkyhullAIIdleTest, PicksNewWanderPointOnArrival) {
  SkyhullAI* bot = SpawnBot(Vector3(3, 0, 3), 0);
  StartFrame();
  auto* idle = StateOf<SkyhullAIIdle>(*bot, State::Idle);
  // The point is 0.3 from the bot, close enough to count as reached.
  idle->target = Vector3(3.3f, 0, 3.0f);
  StepMachine(*bot);
  EXPECT_NE(idle->target, Vector3(3.3f, 0, 3.0f));
}

// --- EatFood -----------------------------------------------------------------------------

TEST_F(SkyhullAIFindFoodTest, WithoutFoodEndsInIdleWithinTheSwitch) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  // The floor is empty, so the switch itself ends in Idle without a step in between. Code that
  // calls GoState cannot assume the bot is then in the state it asked for.
  bot->stateMachine->GoState(State::EatFood);
  EXPECT_EQ(bot->AIState(), State::Idle);
}

TEST_F(SkyhullAIFindFoodTest, TakesOnlyFreePieces) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  FoodBase* food = PlaceFood(Vector3(20, 0.3f, 0));
  food->foodStatus = FoodBase::FoodStatus::OnEating;
  bot->stateMachine->GoState(State::EatFood);
  // The only piece is flying to an eater: no target, and the next step gives up.
  EXPECT_EQ(bot->TargetTrans.Get(), nullptr);
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::Idle);

  // The same piece, now free, is taken although it lies 20 away and ForeachFoodRadius is 10.
  food->foodStatus = FoodBase::FoodStatus::OnGround;
  bot->stateMachine->GoState(State::EatFood);
  EXPECT_EQ(bot->TargetTrans.Get(), &food->transform());
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::EatFood);
  EXPECT_EQ(bot->botTurn()->target, food->transform().position());
}

TEST_F(SkyhullAIFindFoodTest, MovesOnToFirstFreePieceWithinReach) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  StartFrame();
  FoodBase* first = PlaceFood(Vector3(3, 0.3f, 0));
  bot->stateMachine->GoState(State::EatFood);
  ASSERT_EQ(bot->TargetTrans.Get(), &first->transform());
  // These three are placed after the entry, so the bot already has its target. The piece it should
  // choose comes last, behind one that is too far and one that is near but not yet free.
  FoodBase* far = PlaceFood(Vector3(20, 0.3f, 0));  // beyond ForeachFoodRadius
  FoodBase* busy = PlaceFood(Vector3(0, 0.3f, 4));
  busy->foodStatus = FoodBase::FoodStatus::OnGrounding;
  FoodBase* near = PlaceFood(Vector3(-5, 0.3f, 0));
  // The bot still has this piece as its target when it is recycled, so the next step has to notice
  // that and search again.
  factory()->FoodFactory.Recycle(FactoryMgr::kFoodPath, first);  // eaten
  StepMachine(*bot);
  EXPECT_EQ(bot->TargetTrans.Get(), &near->transform());
  EXPECT_EQ(bot->AIState(), State::EatFood);

  // The remaining piece is 20 away. The search for a next piece keeps to the radius of 10, unlike
  // the choice on entry, so the bot gives up.
  factory()->FoodFactory.Recycle(FactoryMgr::kFoodPath, near);
  factory()->FoodFactory.Recycle(FactoryMgr::kFoodPath, busy);
  StepMachine(*bot);  // only the far piece is left
  EXPECT_EQ(bot->AIState(), State::Idle);
  (void)far;
}

// --- Attack ------------------------------------------------------------------------------

TEST_F(SkyhullAIAttackTest, FallsBackWhileClockIsAtMostCanGotoAttackTime) {
  struct Case {
    int32_t clock;
    State expected;
  } cases[] = {{20, State::Idle}, {21, State::Attack}, {5, State::Idle}};
  // The limit is inclusive: at 20 the attack is called off, at 21 it goes on.
  row.CanGotoAttackTime = 20;
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  Place(*player(), Vector3(0, 0, 5), 180);
  StartFrame();
  for (const Case& c : cases) {
    tables.mainCfg->currentTime = c.clock;
    // Attack takes its target from TargetTrans on entry, and leaving it clears the field, so it is
    // set again before each switch.
    bot->TargetTrans = &player()->transform();
    bot->stateMachine->GoState(State::Attack);
    StepMachine(*bot);
    EXPECT_EQ(bot->AIState(), c.expected) << "clock " << c.clock;
    bot->stateMachine->GoState(State::Idle);
  }
}

TEST_F(SkyhullAIAttackTest, EndsOnSmallFleetGoneTargetOrLongestChase) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0, 4);
  Place(*player(), Vector3(0, 0, 5), 180);
  StartFrame();
  // Starts a new attack for each of the three endings. The player is made active again because the
  // second ending switches it off.
  auto attackPlayer = [&] {
    player()->gameObject().SetActive(true);
    bot->TargetTrans = &player()->transform();
    bot->stateMachine->GoState(State::Attack);
    ASSERT_EQ(bot->AIState(), State::Attack);
  };

  // The bot works from the row the test owns, so an edit made after it was spawned still takes
  // effect.
  row.AttackChildCounts = 4;  // at or below: stop
  attackPlayer();
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::Idle);
  // Back to 0, or the fleet of 4 would end the next attacks before their own condition is tested.
  row.AttackChildCounts = 0;

  attackPlayer();
  // Switched off only after the attack has begun, so the bot still holds a target whose host is
  // gone.
  player()->gameObject().SetActive(false);
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::Idle);

  // The limit lies between four steps (0.08 s) and five (0.10 s), so rounding in the summed time
  // cannot change the count.
  row.MaxAttackTimer = 0.095f;
  attackPlayer();
  int steps = 0;
  while (bot->AIState() == State::Attack && steps < 100) {
    StepMachine(*bot);
    ++steps;
  }
  EXPECT_EQ(steps, 5);  // 5 x 0.02 s
  EXPECT_EQ(bot->TargetTrans.Get(), nullptr);
}

TEST_F(SkyhullAIAttackTest, GivesUpTargetOutsideWindowOnlyAfterRunAwayDelay) {
  row.RunAwayDelayTimer = 0.5f;
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  Place(*player(), Vector3(0, 0, -5), 0);  // behind: far outside [-60, 60]
  StartFrame();
  PlaceFood(Vector3(30, 0.3f, 30));  // so that EatFood has something to eat
  auto* attack = StateOf<SkyhullAIAttack>(*bot, State::Attack);
  bot->TargetTrans = &player()->transform();
  bot->stateMachine->GoState(State::Attack);
  // The timer here is the attack's own, apart from the scan timer that StepMachine sets to -1. At
  // 0.02 s a step the delay takes about 25 steps, and the bound of 1.0 stops the loop if the bot
  // never gives up.
  while (bot->AIState() == State::Attack && attack->timer < 1.0f) {
    StepMachine(*bot);
    // The step may have just ended the attack, and the timer is then allowed to have reached the
    // delay.
    if (bot->AIState() == State::Attack) {
      EXPECT_LT(attack->timer, 0.5f);
    }
  }
  EXPECT_EQ(bot->AIState(), State::EatFood);
  EXPECT_GE(attack->timer, 0.5f);
  // The angle is signed, and straight behind can come out as 180 or -180.
  EXPECT_NEAR(std::fabs(attack->disanceAngle), 180.0f, 0.01f);
}

TEST_F(SkyhullAIAttackTest, WithTwoEnemiesCloseFleesStraightBack) {
  SkyhullAI* bot = SpawnBot(Vector3(10, 0, 0), 90);  // facing +x
  // This bot and the player both stand 4 away, inside the RunRadius of 8. It takes both: a single
  // close enemy does not set off the flight.
  SkyhullAI* second = SpawnBot(Vector3(10, 0, 4), 0);
  Place(*player(), Vector3(14, 0, 0), 90);
  StartFrame();
  bot->TargetTrans = &player()->transform();
  bot->stateMachine->GoState(State::Attack);
  StepMachine(*bot);
  ASSERT_EQ(bot->AIState(), State::RunAway);
  // The attack's step ran on after the switch and steered at its target; the flee step steers
  // at the flee point.
  StepMachine(*bot);
  // Behind it, as far as it is from the edge: 50 - 10 = 40 back from x = 10.
  auto* flee = StateOf<SkyhullAIRunAway>(*bot, State::RunAway);
  EXPECT_NEAR(flee->target.x, -30.0f, 1e-3f);
  EXPECT_NEAR(flee->target.z, 0.0f, 1e-3f);
  EXPECT_EQ(bot->botTurn()->target, flee->target);
  // Leaving the attack drops the target, so the flight does not keep hold of the enemy.
  EXPECT_EQ(bot->TargetTrans.Get(), nullptr);
  (void)second;
}

TEST_F(SkyhullAIAttackTest, DoesNotFleeFromADestroyedHost) {
  SkyhullAI* bot = SpawnBot(Vector3(10, 0, 0), 90);
  SkyhullAI* wreck = SpawnBot(Vector3(10, 0, 4), 0);
  Place(*player(), Vector3(14, 0, 0), 90);
  StartFrame();
  // The staging is that of the test above with one host switched off. Only the player still counts
  // as close, and the attack goes on.
  wreck->gameObject().SetActive(false);
  bot->TargetTrans = &player()->transform();
  bot->stateMachine->GoState(State::Attack);
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::Attack);
}

// --- RunAway -----------------------------------------------------------------------------

TEST_F(SkyhullAIRunAwayTest, GoesEatingOnReachingFleePoint) {
  SkyhullAI* bot = SpawnBot(Vector3(10, 0, 0), 90);
  StartFrame();
  // Gives EatFood a piece to go for, or the bot would drop through to Idle on arrival.
  PlaceFood(Vector3(-30, 0.3f, 30));
  bot->stateMachine->GoState(State::RunAway);
  auto* flee = StateOf<SkyhullAIRunAway>(*bot, State::RunAway);
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::RunAway);
  // The bot has no speed of its own, so it is set down 0.4 from the flee point, which counts as
  // reaching it.
  bot->transform().position(flee->target + Vector3(0.4f, 0, 0));
  StepMachine(*bot);
  EXPECT_EQ(bot->AIState(), State::EatFood);
}

TEST_F(SkyhullAIRunAwayTest, FleePointOutsideShrunkArenaIsReplaced) {
  SkyhullAI* bot = SpawnBot(Vector3(10, 0, 0), 90);
  StartFrame();
  bot->stateMachine->GoState(State::RunAway);
  auto* flee = StateOf<SkyhullAIRunAway>(*bot, State::RunAway);
  // The bot at x = 10 is still inside the smaller arena, so only its flee point has to change.
  tables.mainCfg->currentRadius = 20.0f;  // the point at x = -30 is now outside
  StepMachine(*bot);
  EXPECT_LT(flee->target.magnitude(), 20.0f);
}

// --- Neighbour scan ----------------------------------------------------------------------

TEST_F(SkyhullAIStateBaseTest, ScanKeepsEnemiesInOrderOfEntryAndWaitsBetweenScans) {
  SkyhullAI* bot = SpawnBot(Vector3(0, 0, 0), 0);
  // Spawned before the other bot but out of reach at 20, so that the order of entry will differ
  // from the order of spawning.
  SkyhullAI* a = SpawnBot(Vector3(-20, 0, 0), 0);
  SkyhullAI* b = SpawnBot(Vector3(0, 0, -3), 0);  // behind: in the list, never attacked
  StartFrame();
  auto* idle = StateOf<SkyhullAIIdle>(*bot, State::Idle);
  // Reads the list anew at each call and returns the ids in list order, so both the members and
  // their order are compared.
  auto ids = [&] {
    std::vector<engine::ObjectId> out;
    for (const auto& r : *idle->comColliderSkyhullList) out.push_back(r.id());
    return out;
  };
  // A negative timer makes the scan due. Calling the scan directly leaves out the rest of the Idle
  // step.
  idle->timer = -1.0f;
  idle->UpdateOtherSkyhull();
  EXPECT_EQ(ids(), std::vector<engine::ObjectId>{b->id()});

  // Now about 3.2 away and so within reach, but to the left and slightly behind, outside the
  // attack window.
  a->transform().position(Vector3(-3, 0, -1));
  idle->UpdateOtherSkyhull();  // the last scan was just now: nothing happens
  EXPECT_EQ(ids(), std::vector<engine::ObjectId>{b->id()});
  idle->timer = -1.0f;
  idle->UpdateOtherSkyhull();
  EXPECT_EQ(ids(), (std::vector<engine::ObjectId>{b->id(), a->id()}));

  // Moved out of reach, it is dropped at the next scan, while the bot that entered after it stays
  // in the list.
  b->transform().position(Vector3(0, 0, -30));
  idle->timer = -1.0f;
  idle->UpdateOtherSkyhull();
  EXPECT_EQ(ids(), std::vector<engine::ObjectId>{a->id()});
}

}  // namespace
}  // namespace skyhull_test

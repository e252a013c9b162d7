// GameLogic: the steps that build a match world, refill its food, revive the player and tear
// the world down.
#include "game/flow/game_logic.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/trail_renderer.h"
#include "framework/timer/timer.h"
#include "framework/timer/timer_manager.h"
#include "game/ai/skyhull_ai.h"
#include "game/data/skyhull_ai_config.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_main.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/data/skyhull_config.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"

namespace {

// The engine's one shared random stream. Start point, food positions and revival point all draw
// from it, so adding, dropping or reordering a draw changes everything that follows in a seeded
// run.
engine::Random& Rng() { return engine::Engine::Get().random(); }

// Removes `timer` from the live manager, if any; never makes a manager (teardown calls this).
void Unlist(std::shared_ptr<TimerCountDown::Timer>& timer) {
  // Takes the caller's pointer by reference and empties it even when there is no manager, so a
  // second call, as in OnExit followed by OnDestroy, does nothing.
  if (!timer) return;
  if (TimerCountDown::TimerManager* manager = TimerCountDown::TimerManager::Instance()) manager->RemoveTimer(timer);
  timer.reset();
}

// The position has to be set first, because LookAt turns from wherever the transform currently
// stands.
void PlaceLookingAtOrigin(engine::Transform& t, engine::Vector3 at) {
  t.position(at);
  // From the origin itself there is no direction to look in: keep the template's heading.
  if (at.sqrMagnitude() > 1e-6f) t.LookAt(engine::Vector3::zero());
}

}  // namespace

GameLogic::GameLogic() = default;
// Defaulted here, where FactoryMgr is a complete type, which its unique_ptr needs in order to
// delete it.
GameLogic::~GameLogic() = default;

// Only makes the object; OnEnter still has to run before the other Creat steps, which return early
// without a factory.
GameLogic* GameLogic::Creat() {
  engine::Scene& scene = engine::Engine::Get().scene();
  engine::SceneObject* parent = scene.Find("GameScene");
  engine::SceneObject* object = scene.CreateObject("GameLogic", parent != nullptr ? &parent->transform() : nullptr);
  object->transform().position(engine::Vector3::zero());
  return object->AddComponent<GameLogic>();
}

void GameLogic::OnEnter(engine::Assets& assets) {
  FactoryMgr = std::make_unique<::FactoryMgr>(assets);
  GameMain* main = GameMain::Ins();
  radius = main != nullptr && main->mainCfg() != nullptr ? main->mainCfg()->StartRadius : 0.0f;
  if (main != nullptr) CrownObj = main->CreateObjectPath(kCrownPath);
  // Has to come before CreatPlayer and CreatBots, which read the start points and the player's
  // index from it.
  CreatBeginPoint();
}

void GameLogic::CreatGround() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->mapConfig() == nullptr || main->mainCfg() == nullptr) return;
  // Removes the previous ground first, so calling this again swaps the disc instead of stacking
  // two.
  if (engine::SceneObject* old = GroundObj.Get()) old->scene().Destroy(old);
  GroundObj = main->CreateObjectPath(main->mapConfig()->GetCurrentMapStruct().path);
  if (engine::SceneObject* ground = GroundObj.Get()) {
    float r = main->mainCfg()->StartRadius;
    ground->transform().localScale(engine::Vector3(1, r, r));
  }
}

// Spreads the start points on a circle 2 units inside the start radius. The step is a tenth of a
// full turn: with StartRadius 30, i = 5 gives an angle of pi and the point (-28, 0, 0).
void GameLogic::CreatBeginPoint() {
  GameMain* main = GameMain::Ins();
  float r = (main != nullptr && main->mainCfg() != nullptr ? main->mainCfg()->StartRadius : 0.0f) - 2.0f;
  // Drawn once here; CreatBots skips this index, so no bot starts on the player's point.
  playerOrginIndex = Rng().Range(0, kBeginPointCount);
  for (int32_t i = 1; i <= kBeginPointCount; ++i) {
    float a = static_cast<float>(i) * 0.62831855f;
    orginPoss[static_cast<size_t>(i - 1)] = engine::Vector3(r * std::cos(a), 0.0f, r * std::sin(a));
  }
}

void GameLogic::CreatPlayer() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || !FactoryMgr || main->SkyhullCfg() == nullptr || main->UserCfg() == nullptr) return;
  SkyhullPlayer* player = FactoryMgr->CreatPlayer();
  if (player == nullptr) {
    engine::Log::Error("GameLogic: the player ship template \"" + main->SkyhullCfg()->GetPlayerPath() + "\" gave no ship");
    return;
  }
  PlaceLookingAtOrigin(player->transform(), orginPoss[static_cast<size_t>(playerOrginIndex)]);
  player->SetSkinMaterials(main->SkyhullCfg()->SkyhullCurrentIndex(), main->UserCfg()->UserColorIndex());
  player->UserID = GetUserID();
  player->IsPlayer(true);
  main->UserCfg()->UserID = player->UserID;
  player->SetPlayerTurnAngle();
  player->SpwnAirChilds(kStartChildren);
  // Set last, so an early return above leaves Player as it was and a later revival finds no new
  // ship.
  Player = player;
}

void GameLogic::CreatBots() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || !FactoryMgr || main->UserCfg() == nullptr || main->SkyhullAICfg() == nullptr) return;
  SkyhullAIConfig& ai = *main->SkyhullAICfg();
  const int32_t level = main->UserCfg()->Level();
  int32_t colour = main->UserCfg()->UserColorIndex();
  // k numbers the bots made, while j numbers the start points and also passes the player's. The
  // difficulty lookup needs k, which has no gap.
  int32_t k = 0;
  for (int32_t j = 0; j < kBeginPointCount; ++j) {
    if (j == playerOrginIndex) continue;
    // Walks the colours from the one after the player's, wrapping to 0. With ten points and player
    // colour 7, the bots get 8, 9, 0 and so on up to 6, so none shares the player's.
    colour = colour + 1 >= kBeginPointCount ? 0 : colour + 1;
    SkyhullAI* bot = FactoryMgr->CreatBot();
    if (bot == nullptr) {
      engine::Log::Error("GameLogic: the bot template \"" + (main->SkyhullCfg() ? main->SkyhullCfg()->AIPath : "") +
                         "\" gave no bot");
      // Gives up at the first failure, since the same template would be asked for again; bots
      // already made stay in the match.
      return;
    }
    bot->transform().position(orginPoss[static_cast<size_t>(j)]);
    bot->UserID = GetUserID();
    // The table is validated at load; the lookup itself keeps a table edited since inside.
    const int32_t idx = ai.GetBotRowIndex(level, k);
    SkyhullAIConfigStruct* row = ai.GetRow(idx);
    if (row != nullptr) {
      bot->InitAICfg(*row, idx);
    } else {
      engine::Log::Error("GameLogic: no bot difficulty for level " + std::to_string(level) + ", bot " +
                         std::to_string(k));
    }
    bot->SetSkinMaterials(0, colour);
    bot->SpwnAirChilds(kStartChildren);
    k += 1;
  }
}

void GameLogic::CreatSceneFood(int32_t num) {
  if (num <= 0 || !FactoryMgr) return;
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->mainCfg() == nullptr) return;
  // Keeps food 5 units inside the current radius: at 30, pieces land within 25 of the centre.
  const float spread = main->mainCfg()->currentRadius - 5.0f;
  const float y = main->mainCfg()->foodY;
  for (int32_t i = 0; i < num; ++i) {
    engine::Vector2 p = Rng().insideUnitCircle() * spread;
    // Taken straight from the pool rather than through CreatFood, because these pieces lie on the
    // ground at once instead of falling to a target.
    FoodBase* food = FactoryMgr->FoodFactory.SpawnObject(kFoodPath, true);
    if (food == nullptr) return;  // no template: no food at all
    engine::TrailRenderer* trail = food->trailRender.Get();
    // The trail stays off while the pooled piece jumps to its new place and is cleared before it
    // comes back on; otherwise it could draw a streak from the old position.
    if (trail != nullptr) trail->gameObject().SetActive(false);
    food->SetDefaultColor();
    food->transform().SetParent(&transform());
    food->transform().localScale(engine::Vector3::one());
    food->transform().position(engine::Vector3(p.x, y, p.y));
    if (trail != nullptr) {
      trail->Clear();
      trail->gameObject().SetActive(true);
    }
    food->foodStatus = FoodBase::FoodStatus::OnGround;
  }
}

void GameLogic::CreatIngFoodLoopTimer() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->mapConfig() == nullptr || main->mainCfg() == nullptr) return;
  currentFoodnum = main->mapConfig()->GetCurrentMapStruct().AddFoodNum;
  // StartRadius is validated above 5; the guard keeps a hand-edited table from dividing by 0.
  float start = main->mainCfg()->StartRadius;
  // Pieces per unit of radius, so the refill target shrinks with the arena: 60 pieces at start
  // radius 30 give 2, which asks for 40 at radius 20.
  foodRadio = start > 0.0f ? static_cast<float>(currentFoodnum) / start : 0.0f;
  // Drops an earlier refill timer, so a repeated call never leaves two running.
  Unlist(foodTimer_);
  // The callback holds a weak reference and checks it, so a tick after this object is gone does
  // nothing.
  engine::Ref<GameLogic> self(this);
  foodTimer_ = std::make_shared<TimerCountDown::Timer>(
      kFoodTickSeconds, nullptr,
      [self] {
        if (GameLogic* logic = self.Get()) logic->OnLoopFoodComplete();
      },
      true, kFoodTicks);
  foodTimer_->owner = engine::Ref<engine::Object>(this);
  TimerCountDown::Timer::Resgistar(foodTimer_);
}

void GameLogic::OnLoopFoodComplete() {
  GameMain* main = GameMain::Ins();
  if (!FactoryMgr || main == nullptr || main->mainCfg() == nullptr) return;
  foodTimeCount += kFoodTickSeconds;
  // From 15 seconds of counted ticks on, the target is a flat 50 whatever the radius. Before that
  // the product is cut to a whole number, so 37.5 asks for 37. Only a shortfall is acted on;
  // surplus food is left alone.
  int32_t wanted = foodTimeCount >= 15.0f ? 50 : static_cast<int32_t>(foodRadio * main->mainCfg()->currentRadius);
  int32_t missing = wanted - static_cast<int32_t>(FactoryMgr->FoodFactory.ActiveList().size());
  if (missing > 0) CreatSceneFood(missing);
}

void GameLogic::CreatWall() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->mainCfg() == nullptr) return;
  const int32_t n = main->mainCfg()->wallNum;
  if (n <= 0) return;
  const float r = main->mainCfg()->StartRadius;
  const float pi = 3.14159265f;
  for (int32_t i = 1; i <= n; ++i) {
    float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(n);
    engine::SceneObject* wall = main->CreateObjectPath(kWallPath);
    if (wall == nullptr) return;
    wall->transform().position(engine::Vector3(r * std::cos(a), 0.0f, r * std::sin(a)));
    // A segment must span the chord 2 * r * sin(pi / n); the factor 2.1 makes neighbours overlap
    // by 5 percent so no gap shows. With r = 30 and n = 36 the chord is about 5.23 and the wall
    // about 5.49 wide. LookAt then turns the thin z side to the centre.
    wall->transform().localScale(engine::Vector3(r * std::sin(pi / static_cast<float>(n)) * 2.1f, 2.0f, 0.1f));
    wall->transform().LookAt(engine::Vector3::zero());
    WallList.emplace_back(wall);
  }
}

void GameLogic::DestroyWall() {
  for (const engine::Ref<engine::SceneObject>& wall : WallList) {
    if (engine::SceneObject* w = wall.Get()) w->scene().Destroy(w);
  }
  // Emptied so that the next CreatWall starts a fresh list and a second teardown finds nothing to
  // destroy.
  WallList.clear();
}

int32_t GameLogic::GetAverageCount() const {
  if (!FactoryMgr || FactoryMgr->skyhullPoolList.empty()) return 0;
  int64_t sum = 0;
  for (const engine::Ref<SkyhullBase>& host : FactoryMgr->skyhullPoolList) {
    // A destroyed host's object may be gone already: it counts 0.
    if (SkyhullBase* ship = host.Get()) sum += ship->childAirPlaneCount();
  }
  // Divides by the whole roster, lost hosts included, and rounds down: fleets of 7 and 4 plus one
  // host already gone give 11 / 3 = 3.
  return static_cast<int32_t>(sum / static_cast<int64_t>(FactoryMgr->skyhullPoolList.size()));
}

void GameLogic::ReCreatPlayer() {
  SkyhullPlayer* player = Player.Get();
  if (player == nullptr) {
    engine::Log::Warning("GameLogic: ReCreatPlayer without a player ship; nothing revived");
    return;
  }
  // Taken before the new planes are added, as the player is in the roster too and they would raise
  // the average.
  int32_t n = GetAverageCount();
  player->gameObject().SetActive(true);
  PlaceLookingAtOrigin(player->transform(), orginPoss[static_cast<size_t>(Rng().Range(0, kBeginPointCount))]);
  player->SetPlayerTurnAngle();
  // Marked alive only after the move, so the ship is never alive at the place where it was lost.
  player->status = SkyhullStatus::Alive;
  player->ShootedStatus(::ShootedStatus::Alive);
  player->SpwnAirChilds(n);
}

// Schedules the revival above. The player ship is looked up when the timer fires, not now, so a
// ship gone by then only logs a warning.
void GameLogic::ReCreatPlayer(float delayTime) {
  engine::Ref<GameLogic> self(this);
  reviveTimer_ = std::make_shared<TimerCountDown::Timer>(
      delayTime, nullptr,
      [self] {
        if (GameLogic* logic = self.Get()) logic->ReCreatPlayer();
      },
      true, 0);
  reviveTimer_->owner = engine::Ref<engine::Object>(this);
  TimerCountDown::Timer::Resgistar(reviveTimer_);
}

int32_t GameLogic::GetUserID() {
  // Player and bots draw from this one counter, so no two ships made by this object share an id.
  userIdOrgin += 1;
  return userIdOrgin;
}

void GameLogic::OnExit() {
  // The refill must not outlive the world it fills (Over can be raised during Play by the
  // tuning panel, before OverLoading cleared the timers).
  Unlist(foodTimer_);
  Unlist(reviveTimer_);
  // Must run while the factory still exists, since it owns the pools and roster being cleared.
  // After the reset, the steps that check FactoryMgr return early.
  if (FactoryMgr) FactoryMgr->ClearAll();
  FactoryMgr.reset();
  DestroyWall();
  if (engine::SceneObject* crown = CrownObj.Get()) crown->scene().Destroy(crown);
  if (engine::SceneObject* ground = GroundObj.Get()) ground->scene().Destroy(ground);
  CrownObj = nullptr;
  GroundObj = nullptr;
  orginPoss = {};
}

// Covers destruction without an OnExit; after OnExit both pointers are already empty.
void GameLogic::OnDestroy() {
  // The timers name this object as their owner, so they also die on their own.
  Unlist(foodTimer_);
  Unlist(reviveTimer_);
}

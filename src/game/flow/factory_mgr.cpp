// FactoryMgr: spawning from the match pools, the roster of hosts, the scatter of a destroyed
// host, and the teardown of a match world.
#include "game/flow/factory_mgr.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "framework/timer/timer.h"
#include "game/ai/skyhull_ai.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/data/main_config.h"
#include "game/data/skyhull_config.h"
#include "game/ships/skyhull_player.h"

// Creates the ships, food, shadows and effects of a match, keeps the roster of hosts and decides
// when the match is over. Hosts are built through GameMain and added to the roster; the other
// objects come from factories and are set up right after they are spawned. DestroySkyhull compares
// its count of fallen hosts with the roster's size, so all hosts must be created before the first
// one falls. Delayed food spawns reach the factory through self_, which tells them when it is
// gone.
FactoryMgr::FactoryMgr(engine::Assets& assets)
    : ShipFactory(assets),
      self_(std::make_shared<FactoryMgr*>(this)) {
  GameMain* main = GameMain::Ins();
  // Both values are copied once; without a config the members keep their initial values.
  if (main != nullptr && main->SkyhullCfg() != nullptr) {
    airDeadFoodRadius = main->SkyhullCfg()->AirDeadFoodRadius;
    airDeadCircleNum = main->SkyhullCfg()->AirDeadFoodNum;
  }
}

FactoryMgr::~FactoryMgr() { *self_ = nullptr; }

FactoryMgr* FactoryMgr::Current() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr) return nullptr;
  GameLogic* logic = main->GameLogic();
  // GameLogic keeps ownership, and the result is null while any link of the chain is absent, so
  // callers have to check it.
  return logic != nullptr ? logic->FactoryMgr.get() : nullptr;
}

SkyhullPlayer* FactoryMgr::CreatPlayer() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->SkyhullCfg() == nullptr) return nullptr;
  SkyhullPlayer* player = main->CreateObjectPath<SkyhullPlayer>(main->SkyhullCfg()->GetPlayerPath());
  // The player counts towards the roster's size just as a bot does, which the end-of-match test
  // relies on.
  if (player != nullptr) skyhullPoolList.emplace_back(player);
  return player;
}

SkyhullAI* FactoryMgr::CreatBot() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->SkyhullCfg() == nullptr) return nullptr;
  SkyhullAI* bot = main->CreateObjectPath<SkyhullAI>(main->SkyhullCfg()->AIPath);
  if (bot != nullptr) skyhullPoolList.emplace_back(bot);
  return bot;
}

FoodBase* FactoryMgr::CreatFood(engine::Vector3 orgin, engine::Vector3 aim) {
  FoodBase* food = FoodFactory.SpawnObject(kFoodPath, orgin);
  if (food != nullptr) food->Init(aim);
  return food;
}

ShadowBase* FactoryMgr::CreatShadow(const std::string& path, engine::Transform* target) {
  ShadowBase* shadow = ShadowResFactory.SpawnObject(path, true);
  if (shadow != nullptr) shadow->Init(target);
  return shadow;
}

ParsystemRes* FactoryMgr::SpawnPar(engine::Vector3 pos, engine::Vector3 scale, const std::string& path) {
  ParsystemRes* effect = ParsystemResFactory.SpawnObject(path, pos);
  // The scale is set on each spawn, so a reused effect does not keep the size of its last use.
  if (effect != nullptr) effect->transform().localScale(scale);
  return effect;
}

void FactoryMgr::SpawnCircleFood(engine::Vector3 center, int32_t matIndex) {
  // The timers can outlive the factory, so they hold a weak reference and not this.
  std::weak_ptr<FactoryMgr*> self = self_;
  for (int32_t i = 0; i < airDeadCircleNum; ++i) {
    auto spawn = [self, center, matIndex] {
      auto alive = self.lock();
      if (alive && *alive != nullptr) (*alive)->SpawnRadnomCirFood(center, matIndex);
    };
    // Each piece gets its own timer, one interval after the piece before: with ten pieces the
    // first has a delay of 0 and the last of nine intervals. A count of 0 scatters nothing.
    TimerCountDown::Timer::Resgistar(
        std::make_shared<TimerCountDown::Timer>(static_cast<float>(i) * kScatterInterval, nullptr, spawn, true, 0));
  }
}

void FactoryMgr::SpawnRadnomCirFood(engine::Vector3 center, int32_t matIndex) {
  GameMain* main = GameMain::Ins();
  float foodY = main != nullptr && main->mainCfg() != nullptr ? main->mainCfg()->foodY : 0.0f;
  engine::Random& random = engine::Engine::Get().random();
  engine::Vector2 disc = random.insideUnitCircle();
  // The random factor varies the reach from piece to piece. With a radius of 5 the spread lies
  // between 2.5 and 7.5; a disc point of (0.6, 0) and a factor of 1.2 give a spread of 6 and land
  // the food 3.6 units along x.
  float spread = airDeadFoodRadius * random.Range(0.5f, 1.5f);
  engine::Vector3 aim = center + engine::Vector3(disc.x * spread, foodY, disc.y * spread);
  FoodBase* food = CreatFood(center, aim);
  if (food == nullptr) return;
  food->SetColor(matIndex);
  food->transform().localScale(engine::Vector3::one());
}

void FactoryMgr::DestroySkyhull(SkyhullBase* ship) {
  if (ship == nullptr) return;
  // Counting one ship twice would end the match while bots still fly.
  if (std::find(countedDead_.begin(), countedDead_.end(), ship->id()) != countedDead_.end()) {
    engine::Log::Warning("FactoryMgr: \"" + ship->gameObject().name() + "\" was already removed; ignored");
    return;
  }
  // Only roster members may be counted, since the count is measured against the roster's size.
  bool inRoster = std::any_of(skyhullPoolList.begin(), skyhullPoolList.end(),
                              [&](const engine::Ref<SkyhullBase>& h) { return h.id() == ship->id(); });
  if (!inRoster) {
    engine::Log::Warning("FactoryMgr: DestroySkyhull of a ship outside the roster; ignored");
    return;
  }
  countedDead_.push_back(ship->id());
  // The ship is only switched off and stays in the roster until ClearAll, so the size compared
  // below does not shrink.
  ship->gameObject().SetActive(false);
  deadBotCount += 1;
  // True when one host is left: with ten in the roster, the ninth fall gives 10 == 9 + 1. Despite
  // its name the counter includes any host passed in, the player too.
  if (static_cast<int32_t>(skyhullPoolList.size()) == deadBotCount + 1) {
    if (GameMain* main = GameMain::Ins()) main->SwitchToGameStatus(SBGameStatus::GameStatus::OverLoading);
  }
}

void FactoryMgr::ClearAll() {
  std::vector<engine::Ref<SkyhullBase>> roster;
  // The roster is emptied before any ship is torn down, so a DestroySkyhull call made during
  // teardown finds no member and cannot end the match, and the loop runs over a list nobody else
  // changes.
  roster.swap(skyhullPoolList);
  for (const engine::Ref<SkyhullBase>& host : roster) {
    SkyhullBase* ship = host.Get();
    // A host may already be gone, leaving an empty reference.
    if (ship == nullptr) continue;
    ship->CloseAllComponet();
    ship->gameObject().scene().Destroy(&ship->gameObject());
  }
  countedDead_.clear();
  SkyhullChildFactory.ClearAll();
  ShadowResFactory.ClearAll();
  FoodFactory.ClearAll();
  BulletBaseFactory.ClearAll();
  ParsystemResFactory.ClearAll();
  SkinResFactory.ClearAll();
}

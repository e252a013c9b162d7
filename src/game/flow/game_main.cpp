// GameMain: creation of the run's managers, the status machine and its per-status steps, the
// haptic throttle, template instantiation and the unlock walks.
#include "game/flow/game_main.h"

#include "analytics/ic_mgr.h"
#include "analytics/statistics_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/device_info.h"
#include "engine/platform/haptics.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/timer/timer_manager.h"
#include "game/flow/audio_cues.h"
#include "game/flow/game_logic.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/flow/rank_board.h"
#include "game/flow/scene_reflection.h"
#include "game/data/shop_skill_config.h"
#include "game/flow/factory_mgr.h"
#include "game/ships/ship_context.h"
#include "game/data/skyhull_config.h"
#include "game/ships/skyhull_player.h"
#include "progression/offline_earnings.h"
#include "progression/user_config.h"
#include "services/audio/audio_mgr.h"
#include "services/net/data_server_config.h"
#include "services/net/net_mgr.h"
#include "ui/framework/ui_mgr.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using Status = SBGameStatus::GameStatus;

namespace {

engine::Ref<GameMain> g_instance;

constexpr float kHapticInterval = 0.05f;
constexpr float kHallFieldOfView = 50.0f;
constexpr float kSettleFieldOfView = 30.0f;
constexpr float kSettleZoomSeconds = 2.0f;

}  // namespace

GameMain::GameMain() : screens_(std::make_unique<ScreenSeams>()) {}
GameMain::~GameMain() = default;

GameMain* GameMain::Ins() { return g_instance.Get(); }

void GameMain::screens(std::unique_ptr<ScreenSeams> seams) {
  screens_ = seams ? std::move(seams) : std::make_unique<ScreenSeams>();
  screens_->Attach(*this);
}

void GameMain::Awake() {
  if (::SceneReflection* reflection = SceneReflection_.Get()) reflection->Init();
  // Frame rate and orientation are the platform's (60 fps, portrait screen size).
  if (g_instance && g_instance.Get() != this) {
    engine::Log::Warning("GameMain: a second GameMain was created; it replaces the first");
  }
  g_instance = this;
  ShipContext::Attach(this, this);
  engine::Engine& engine = engine::Engine::Get();
  Assets_ = &engine.assets();
  renderWidth_ = engine.screenWidth();
  renderHeight_ = engine.screenHeight();

  // The message channel reaches the data server when its address is set (--server, or the
  // stored setting); without one it stays silent and the game plays offline.
  NetMgr_ = std::make_unique<OrvBasic::Common::NetMgr>(OrvBasic::Common::DataServerConfig::BaseUrl());
  RankBoard_ = std::make_unique<::RankBoard>(*NetMgr_, engine.prefs(), UserCfg_ != nullptr ? UserCfg_->UserName() : "",
                                            engine::DeviceInfo::Region());
  // Headless runs keep no sound thread: their audio service runs silent.
  std::shared_ptr<engine::Audio> audio;
  if (engine.options().headless) {
    audio = std::make_shared<engine::Audio>(engine.options().dataDir.empty() ? std::string("data")
                                                                             : engine.options().dataDir);
    audio->OpenSilent();
  }
  AudioMgr_ = OrvBasic::Common::AudioMgr::Create(Assets_, std::move(audio));
  AudioCues_ = gameObject().AddComponent<::AudioCues>();
  AudioCues_->Init(AudioMgr_.Get());
  // The UI manager lives under the scene's UI root; a scene without one (bare unit-test
  // scenes) has no screens to manage.
  if (engine.scene().Find("Canvas") != nullptr) {
    UIMgr_ = std::make_unique<OrvBasic::UI::UIMgr>(*Assets_);
    UIMgr_->Host(this);  // the screens reach the game through their manager
  }
  ICMgr_ = InformationCollection::ICMgr::CreateFromResources();
  StatisticsManager_ = std::make_unique<::StatisticsManager>(ICMgr_.get());
  if (shopSkillCfg_ != nullptr) {
    // The upgrade levels' statistics go to the run of the moment, none once it is gone.
    shopSkillCfg_->levelStored = [](ShopSkillType type, int32_t level) {
      GameMain* main = GameMain::Ins();
      ::StatisticsManager* statistics = main != nullptr ? main->StatisticsManager() : nullptr;
      if (statistics == nullptr) return;
      if (type == ShopSkillType::SkillAttackRange) statistics->OnStatisClick_range_level(level);
      if (type == ShopSkillType::SkillAttackRate) statistics->OnStatisClick_fire_level(level);
    };
  }
  // OfflineEarnings stores the quit moment itself when the application quits: the one place
  // that does, so the moment is written once.
  OfflineEarnings_ = std::make_unique<::OfflineEarnings>();
  UISimpleMsg_ = screens_->OpenSimpleMsg("Game/UI/UISimpleMsg");
  UISimpleMsgPlanes_ = screens_->OpenSimpleMsg("Game/UI/UISimpleMsgPlanes");
}

void GameMain::Start() { SwitchToGameStatus(Status::Hall); }

void GameMain::Update() {
  if (NetMgr_) NetMgr_->OnUpdate();
  if (ICMgr_) ICMgr_->Update();
  screens_->Update();
  WatchSaves();
}

void GameMain::WatchSaves() {
  if (saveFailureShown_ || engine::Engine::Get().prefs().failedWrites() == 0) return;
  saveFailureShown_ = true;
  ShowNotice("Progress could not be saved");
}

void GameMain::ShowNotice(const std::string& text) {
  engine::Log::Warning("GameMain: told the player: " + text);
  screens_->ShowNotice(text);
}

void GameMain::OnDestroy() {
  if (ICMgr_) ICMgr_->Close();
  if (g_instance.Get() == this) g_instance = nullptr;
  ShipContext::Detach(this);
  if (UIMgr_) UIMgr_->Host(nullptr);
}

ShipFactory* GameMain::Factory() const {
  ::GameLogic* logic = GameLogic_.Get();
  return logic != nullptr ? logic->FactoryMgr.get() : nullptr;
}

std::optional<int32_t> GameMain::PlayerLevel() const {
  if (UserCfg_ == nullptr) return std::nullopt;
  return UserCfg_->Level();
}

bool GameMain::ShowLineDebug() const { return UserCfg_ != nullptr && UserCfg_->isShowLineDebug; }

bool GameMain::PlayerReLiveDebug() const { return UserCfg_ != nullptr && UserCfg_->isPlayerReLiveDebug; }

engine::Camera* GameMain::NamedCamera(const char* key) const {
  ::SceneReflection* reflection = SceneReflection_.Get();
  return reflection != nullptr ? reflection->Get<engine::Camera>(key) : nullptr;
}

engine::Transform* GameMain::NamedTransform(const char* key) const {
  ::SceneReflection* reflection = SceneReflection_.Get();
  return reflection != nullptr ? reflection->Get<engine::Transform>(key) : nullptr;
}

engine::SceneObject* GameMain::Crown() const {
  ::GameLogic* logic = GameLogic_.Get();
  return logic != nullptr ? logic->CrownObj.Get() : nullptr;
}

void GameMain::SwitchToGameStatus(Status status) {
  while (status != GameStatus_) {
    GameStatus_ = status;
    EventDispatch::Dispatch<Status>(EventConst::UpGameStatus, status);
    switch (status) {
      case Status::Hall:
        EnterHall();
        return;
      case Status::Guid:
        EnterGuid();
        return;
      case Status::Play:
        EnterPlay();
        return;
      case Status::OverLoading:
        EnterOverLoading();
        return;
      case Status::Over:
        EnterOver();
        status = Status::Hall;  // the loop's second pass broadcasts Hall and builds the next world
        break;
      case Status::None:
      case Status::Loading:
        return;
    }
  }
}

void GameMain::EnterHall() {
  screens_->OpenScreen("Game/UI/UIHall");
  // A successful answer also sends again a best score the server has not shown yet.
  if (RankBoard_) RankBoard_->Refresh();
  if (::GameLogic* old = GameLogic_.Get()) {
    old->gameObject().scene().Destroy(&old->gameObject());
    isFirst_ = true;
  }
  GameLogic_ = nullptr;
  engine::Camera* mainCam = SceneReflection_ ? SceneReflection_->Get<engine::Camera>("MCam") : nullptr;
  if (mainCam != nullptr) mainCam->fieldOfView(kHallFieldOfView);
  if (mainCfg_ != nullptr) mainCfg_->currentRadius = mainCfg_->StartRadius;

  ::GameLogic* logic = ::GameLogic::Creat();
  GameLogic_ = logic;
  logic->CreatGround();
  if (Assets_ != nullptr) logic->OnEnter(*Assets_);
  logic->CreatPlayer();
  if (SkyhullPlayer* player = logic->Player.Get()) player->OnHallCameraPos(mainCam);
  if (mapConfig_ != nullptr) logic->CreatSceneFood(mapConfig_->GetCurrentMapStruct().FoodNum);

  if (!isFirst_) {
    // A profile that could not be read was set aside when the store opened; the player hears
    // of it where the fresh one first shows.
    if (!engine::Engine::Get().prefs().keptAside().empty()) {
      ShowNotice("Unreadable profile kept aside; new one started");
    }
    screens_->HallSetEX();
    // The first hall of a run is where a reward for the time away is offered: later halls
    // would count from the same stored quit moment and pay it again.
    ShowOfflineReward();
    return;
  }
  if (!matchToPay_) {
    // Rebuilt without a match (the tuning panel's close): the last match is paid already.
    screens_->HallSetEX();
    return;
  }
  matchToPay_ = false;
  // The match's gold, experience, levels and unlocks are one payment: a run stopped anywhere
  // in it leaves the profile as it was before it or as it is after it, never half paid.
  engine::PrefsStore::Batch payment = engine::Engine::Get().prefs().BeginBatch();
  screens_->HallPlayGlodAnimation();
  screens_->HallPlayEXAnimation();
  UpdateSkinUnlock();
  UpdateMapUnlock();
  payment.Commit();
}

void GameMain::EnterGuid() {
  ::GameLogic* logic = GameLogic_.Get();
  if (SkyhullPlayer* player = logic ? logic->Player.Get() : nullptr) player->OnWillPlayCameraPos();
  screens_->OpenScreen("Game/UI/UIGuid");
}

void GameMain::EnterPlay() {
  ::GameLogic* logic = GameLogic_.Get();
  if (logic != nullptr) {
    logic->CreatBots();
    logic->CreatIngFoodLoopTimer();
  }
  screens_->OpenScreen("Game/UI/UIPlay");
  if (SkyhullPlayer* player = logic ? logic->Player.Get() : nullptr) {
    player->status = SkyhullStatus::Alive;
    if (UserCfg_ != nullptr) player->SetNickName(UserCfg_->UserName());
  }
  if (UserCfg_ != nullptr) {
    UserCfg_->GameStartNum(UserCfg_->GameStartNum() + 1);
    if (StatisticsManager_) StatisticsManager_->OnStatisStart(UserCfg_->GameStartNum());
  }
}

void GameMain::EnterOverLoading() {
  matchToPay_ = true;
  if (::GameLogic* logic = GameLogic_.Get(); logic != nullptr && RankBoard_) {
    if (SkyhullPlayer* player = logic->Player.Get()) RankBoard_->SubmitMatchScore(static_cast<float>(player->childAirPlaneCount()));
  }
  if (TimerCountDown::TimerManager* timers = TimerCountDown::TimerManager::Instance()) timers->ClearAllTimer();
  ::GameLogic* logic = GameLogic_.Get();
  if (SkyhullPlayer* player = logic ? logic->Player.Get() : nullptr) player->m_Camera = nullptr;
  engine::Camera* mainCam = SceneReflection_ ? SceneReflection_->Get<engine::Camera>("MCam") : nullptr;
  engine::Ref<GameMain> self(this);
  auto openSettle = [self] {
    // A zoom that ends after the flow moved on (Over pressed from the tuning panel) opens nothing.
    GameMain* main = self.Get();
    if (main != nullptr && main->GameStatus() == Status::OverLoading) main->screens_->OpenScreen("Game/UI/UISettle");
  };
  if (mainCam != nullptr) {
    engine::Tween::FieldOfView(mainCam, kSettleFieldOfView, kSettleZoomSeconds).OnComplete(openSettle);
  } else {
    // Without a main camera there is no zoom to wait for; the settle screen still opens.
    StartRoutine([](std::function<void()> open) -> engine::Routine {
      co_await engine::WaitForSeconds{kSettleZoomSeconds};
      open();
    }(openSettle));
  }
  screens_->PlayPreClose();
}

void GameMain::EnterOver() {
  screens_->CloseScreen("Game/UI/UIPlay");
  screens_->CloseScreen("Game/UI/UIHall");
  if (::GameLogic* logic = GameLogic_.Get()) logic->OnExit();
}

void GameMain::Haptic(int32_t type) {
  (void)type;  // every caller asks for the light impact
  engine::Engine& engine = engine::Engine::Get();
  float now = static_cast<float>(engine.clock().realtimeSinceStartup());
  if (now - HapticTimerInteral_ > kHapticInterval) {
    engine.haptics().LightImpact();
    HapticTimerInteral_ = now;
  }
}

engine::SceneObject* GameMain::CreateUIByPath(const std::string& path) { return screens_->OpenScreen(path); }

engine::SceneObject* GameMain::CreateObjectPath(const std::string& path) {
  if (Assets_ == nullptr || path.empty()) return nullptr;
  return Assets_->Instantiate(path, nullptr);
}

engine::SceneObject* GameMain::CreateObjectPath(const std::string& path, engine::Transform* parent) {
  engine::SceneObject* object = CreateObjectPath(path);
  if (object != nullptr && parent != nullptr) {
    object->transform().SetParent(parent, false);
    object->transform().localPosition(engine::Vector3::zero());
  }
  return object;
}

engine::SceneObject* GameMain::CreateObjectPath(const std::string& path, engine::Transform* parent, float x, float y,
                                                float z) {
  engine::SceneObject* object = CreateObjectPath(path, parent);
  if (object != nullptr && parent != nullptr) object->transform().localPosition(engine::Vector3(x, y, z));
  return object;
}

void GameMain::WarnWrongType(const std::string& path) {
  engine::Log::Warning("GameMain: template \"" + path + "\" lacks the component asked for");
}

void GameMain::ShowOfflineReward() {
  if (GameStatus_ == Status::Hall && OfflineEarnings_ && OfflineEarnings_->GetOfflineReward() != 0) {
    screens_->OpenScreen("Game/UI/UIOffline");
  }
}

void GameMain::SceneReflection(::SceneReflection* reflection) { SceneReflection_ = reflection; }

void GameMain::GameLogic(::GameLogic* logic) { GameLogic_ = logic; }

void GameMain::ClearStatusObjectList() {
  for (const engine::Ref<engine::SceneObject>& entry : StatusObjectList_) {
    if (engine::SceneObject* object = entry.Get()) object->scene().Destroy(object);
  }
  StatusObjectList_.clear();
}

void GameMain::AutoResolution() {
  engine::Engine& engine = engine::Engine::Get();
  const int32_t width = engine.screenWidth();
  const int32_t height = engine.screenHeight();
  if (width > 1920) ScreenSclaeRate_ = 0.8f;
  renderWidth_ = static_cast<int32_t>(ScreenSclaeRate_ * static_cast<float>(width));
  renderHeight_ = static_cast<int32_t>(ScreenSclaeRate_ * static_cast<float>(height));
}

void GameMain::UpdateSkinUnlock() {
  if (SkyhullCfg_ == nullptr || UserCfg_ == nullptr) return;
  const int32_t level = UserCfg_->EXLevel();
  for (size_t i = 0; i < SkyhullCfg_->SkyhullConfigStructs.size(); ++i) {
    AirSkinCfg& skin = SkyhullCfg_->SkyhullConfigStructs[i].airSkinCfg;
    if (skin.isUnLock()) continue;
    if (skin.UnlockLevel > level) continue;
    skin.isUnLock(true);
    if (i != 0) EventDispatch::Dispatch<int32_t>(EventConst::UnLockNewSkin, static_cast<int32_t>(i));
    return;
  }
}

void GameMain::UpdateMapUnlock() {
  if (mapConfig_ == nullptr || UserCfg_ == nullptr) return;
  const int32_t level = UserCfg_->EXLevel();
  for (size_t i = 0; i < mapConfig_->MapStructs.size(); ++i) {
    MapStruct& map = mapConfig_->MapStructs[i];
    if (map.isUnLock()) continue;
    if (map.UnlockLevel > level) continue;
    map.isUnLock(true);
    if (i != 0) EventDispatch::Dispatch<int32_t>(EventConst::UnLockNewMap, static_cast<int32_t>(i));
    return;
  }
}

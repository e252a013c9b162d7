// GameMain: the entry component that lives for the whole run. It holds the designer tables and
// the long-lived managers, and owns the game status machine: every change of phase goes through
// SwitchToGameStatus. It is the RunContext of the ships, bots and progression (attached when it
// wakes); the flow and the app reach it through GameMain::Ins().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/vector.h"
#include "game/data/sb_game_status.h"
#include "game/ships/run_context.h"
#include "game/flow/screen_seams.h"

class GameLogic;
class SceneReflection;
class SkyhullConfig;
class MainConfig;
class UserConfig;
class ShopSkillConfig;
class SkyhullAIConfig;
class MapConfig;
class StatisticsManager;
class OfflineEarnings;
class RankBoard;
class UISimpleMsg;
class AudioCues;
namespace InformationCollection {
class ICMgr;
}
namespace OrvBasic::Common {
class NetMgr;
class AudioMgr;
}  // namespace OrvBasic::Common
namespace OrvBasic::UI {
class UIMgr;
}

class GameMain final : public engine::Component, public RunContext {
 public:
  GameMain();
  ~GameMain() override;
  GameMain(const GameMain&) = delete;

  // The single instance of the run, or null (before the scene is built, after it is gone).
  static GameMain* Ins();

  // Fields in the design's order, read as Name(). Objects of the scene are held as Ref (read as
  // null once destroyed); the managers GameMain creates are owned here (the audio manager by its
  // scene object); the tables are the run's designer data, owned by the app (GameTables) and set
  // by the scene builder before the component wakes; GameMain never creates them.
  engine::Assets* Assets() const { return Assets_; }  // the engine's template registry, set at creation
  // Null in a scene without a UI root ("Canvas"), such as the bare scenes of unit tests.
  OrvBasic::UI::UIMgr* UIMgr() const { return UIMgr_.get(); }
  OrvBasic::Common::NetMgr* NetMgr() const { return NetMgr_.get(); }
  ::GameLogic* GameLogic() const { return GameLogic_.Get(); }
  ::SceneReflection* SceneReflection() const { return SceneReflection_.Get(); }
  // The general message screen and the fleet one; null until the screens exist.
  ::UISimpleMsg* UISimpleMsg() const { return UISimpleMsg_.Get(); }
  ::UISimpleMsg* UISimpleMsgPlanes() const { return UISimpleMsgPlanes_.Get(); }
  ::StatisticsManager* StatisticsManager() const { return StatisticsManager_.get(); }
  OrvBasic::Common::AudioMgr* AudioMgr() const { return AudioMgr_.Get(); }
  // The game's sounds over AudioMgr, on this object; the screens play their own cues through it.
  ::AudioCues* AudioCues() const { return AudioCues_.Get(); }
  ::OfflineEarnings* OfflineEarnings() const { return OfflineEarnings_.get(); }
  InformationCollection::ICMgr* ICMgr() const { return ICMgr_.get(); }
  // The leaderboard: offline (no RankConnect) unless the data server address is set.
  ::RankBoard* RankBoard() const { return RankBoard_.get(); }
  const std::vector<engine::Ref<engine::SceneObject>>& StatusObjectList() const { return StatusObjectList_; }
  SBGameStatus::GameStatus GameStatus() const { return GameStatus_; }
  bool isFirst() const { return isFirst_; }
  float HapticTimerInteral() const { return HapticTimerInteral_; }
  SkyhullConfig* SkyhullCfg() const { return SkyhullCfg_; }
  MainConfig* mainCfg() const { return mainCfg_; }
  UserConfig* UserCfg() const { return UserCfg_; }
  ShopSkillConfig* shopSkillCfg() const { return shopSkillCfg_; }
  SkyhullAIConfig* SkyhullAICfg() const { return SkyhullAICfg_; }
  MapConfig* mapConfig() const { return mapConfig_; }
  float ScreenSclaeRate() const { return ScreenSclaeRate_; }

  // What the scene builder hands in before the component wakes: the tables and the scene's
  // reflection. Tests set single tables the same way.
  void SkyhullCfg(SkyhullConfig* table) { SkyhullCfg_ = table; }
  void mainCfg(MainConfig* table) { mainCfg_ = table; }
  void UserCfg(UserConfig* table) { UserCfg_ = table; }
  void shopSkillCfg(ShopSkillConfig* table) { shopSkillCfg_ = table; }
  void SkyhullAICfg(SkyhullAIConfig* table) { SkyhullAICfg_ = table; }
  void mapConfig(MapConfig* table) { mapConfig_ = table; }
  void SceneReflection(::SceneReflection* reflection);
  // Set directly, without the steps of SwitchToGameStatus: for fixtures that stage a phase or
  // an object of the scene the flow would otherwise make.
  void GameStatus(SBGameStatus::GameStatus status) { GameStatus_ = status; }
  void GameLogic(::GameLogic* logic);
  void UISimpleMsg(engine::Ref<::UISimpleMsg> msg) { UISimpleMsg_ = msg; }
  void StatusObjectList(std::vector<engine::Ref<engine::SceneObject>> list) { StatusObjectList_ = std::move(list); }
  void HapticTimerInteral(float time) { HapticTimerInteral_ = time; }

  // Changes phase: broadcasts UpGameStatus, then runs the status's steps. Switching to the
  // current status does nothing; Over continues to Hall in the same call.
  void SwitchToGameStatus(SBGameStatus::GameStatus status) override;

  // A light haptic pulse, at most one per 0.05 s of real time; `type` is the pulse kind of the
  // haptics package and every caller asks for the light impact (0).
  void Haptic(int32_t type = 0);

  // The screen object of `path`, opened through the screen seam (only one of each); null
  // while no UI manager is attached.
  engine::SceneObject* CreateUIByPath(const std::string& path);

  // A new instance of template `path` (null when the key is missing); the variants parent it
  // with local position zero or (x, y, z), and the typed one answers its component T.
  engine::SceneObject* CreateObjectPath(const std::string& path);
  engine::SceneObject* CreateObjectPath(const std::string& path, engine::Transform* parent);
  engine::SceneObject* CreateObjectPath(const std::string& path, engine::Transform* parent, float x, float y, float z);
  template <class T>
  T* CreateObjectPath(const std::string& path) {
    engine::SceneObject* object = CreateObjectPath(path);
    return object != nullptr ? TypedComponent<T>(*object, path) : nullptr;
  }
  template <class T>
  T* CreateObjectPath(const std::string& path, engine::Transform* parent) {
    engine::SceneObject* object = CreateObjectPath(path, parent);
    return object != nullptr ? TypedComponent<T>(*object, path) : nullptr;
  }

  // Opens the offline reward screen when in the hall and a reward is due. The flow offers it
  // once a run, when the first hall opens.
  void ShowOfflineReward();
  // Destroys every live object of StatusObjectList and empties it.
  void ClearStatusObjectList();
  // Above 1920 pixels of width renders at 0.8 of the screen's size.
  void AutoResolution();
  // The render size AutoResolution chose (the screen's size until it runs).
  int32_t renderWidth() const { return renderWidth_; }
  int32_t renderHeight() const { return renderHeight_; }

  // Unlock by experience level: at most one skin (one map) per call, raising UnLockNewSkin
  // (UnLockNewMap) with its index unless it is row 0.
  void UpdateSkinUnlock();
  void UpdateMapUnlock();

  // The screen seam: what the flow asks of the screens. A do-nothing seam until one is set.
  ScreenSeams& screens() { return *screens_; }
  void screens(std::unique_ptr<ScreenSeams> seams);

  // RunContext: the run as the ships, bots and progression see it.
  SkyhullConfig* Skyhull() const override { return SkyhullCfg_; }
  MainConfig* Main() const override { return mainCfg_; }
  ShopSkillConfig* ShopSkill() const override { return shopSkillCfg_; }
  SkyhullAIConfig* AIConfig() const override { return SkyhullAICfg_; }
  ShipFactory* Factory() const override;
  SBGameStatus::GameStatus CurrentStatus() const override { return GameStatus_; }
  std::optional<int32_t> PlayerLevel() const override;
  bool ShowLineDebug() const override;
  bool PlayerReLiveDebug() const override;
  engine::Camera* NamedCamera(const char* key) const override;
  engine::Transform* NamedTransform(const char* key) const override;
  engine::SceneObject* Crown() const override;
  void LightHaptic() override { Haptic(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  template <class T>
  static T* TypedComponent(engine::SceneObject& object, const std::string& path) {
    T* component = object.GetComponent<T>();
    if (component == nullptr) WarnWrongType(path);
    return component;
  }
  static void WarnWrongType(const std::string& path);

  void EnterHall();
  void EnterGuid();
  void EnterPlay();
  void EnterOverLoading();
  void EnterOver();
  // A short message for the player, through the screens' message screen.
  void ShowNotice(const std::string& text);
  // Says once a run that a change could not be saved, the first time one fails.
  void WatchSaves();

  engine::Assets* Assets_ = nullptr;
  std::unique_ptr<OrvBasic::UI::UIMgr> UIMgr_;
  std::unique_ptr<OrvBasic::Common::NetMgr> NetMgr_;
  engine::Ref<::GameLogic> GameLogic_;
  engine::Ref<::SceneReflection> SceneReflection_;
  engine::Ref<::UISimpleMsg> UISimpleMsg_;
  engine::Ref<::UISimpleMsg> UISimpleMsgPlanes_;
  std::unique_ptr<::StatisticsManager> StatisticsManager_;
  engine::Ref<OrvBasic::Common::AudioMgr> AudioMgr_;
  engine::Ref<::AudioCues> AudioCues_;
  std::unique_ptr<::OfflineEarnings> OfflineEarnings_;
  std::unique_ptr<InformationCollection::ICMgr> ICMgr_;
  std::unique_ptr<::RankBoard> RankBoard_;
  std::vector<engine::Ref<engine::SceneObject>> StatusObjectList_;
  SBGameStatus::GameStatus GameStatus_ = SBGameStatus::GameStatus::None;
  bool isFirst_ = false;
  // Real time of the last pulse; before the first one, far enough back that it always passes.
  float HapticTimerInteral_ = -1.0f;
  SkyhullConfig* SkyhullCfg_ = nullptr;
  MainConfig* mainCfg_ = nullptr;
  UserConfig* UserCfg_ = nullptr;
  ShopSkillConfig* shopSkillCfg_ = nullptr;
  SkyhullAIConfig* SkyhullAICfg_ = nullptr;
  MapConfig* mapConfig_ = nullptr;
  float ScreenSclaeRate_ = 1.0f;
  std::unique_ptr<ScreenSeams> screens_;
  int32_t renderWidth_ = 0;
  int32_t renderHeight_ = 0;
  // A match has ended since the hall last paid: only then does the next hall pay the place's
  // gold and experience (the tuning panel's Over rebuilds the hall without a match).
  bool matchToPay_ = false;
  bool saveFailureShown_ = false;
};

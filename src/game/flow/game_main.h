// GameMain: the entry component that lives for the whole run. It holds the designer tables and
// the long-lived managers, and owns the game status machine: every change of phase goes through
// SwitchToGameStatus. It is the RunContext of the ships, bots and progression (attached when it
// wakes); the flow and the app reach it through GameMain::Ins().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

  // Fields in the design's order. Objects of the scene are held as Ref (null once destroyed);
  // the managers GameMain creates are owned here (the audio manager by its scene object); the
  // tables are the run's designer data, owned by the app (GameTables) and set by the scene
  // builder before the component wakes; GameMain never creates them.
  engine::Assets* Assets = nullptr;  // the engine's template registry, set at creation
  // Null in a scene without a UI root ("Canvas"), such as the bare scenes of unit tests.
  std::unique_ptr<OrvBasic::UI::UIMgr> UIMgr;
  std::unique_ptr<OrvBasic::Common::NetMgr> NetMgr;
  engine::Ref<::GameLogic> GameLogic;
  engine::Ref<::SceneReflection> SceneReflection;
  // The general message screen and the fleet one; null until the screens exist.
  engine::Ref<::UISimpleMsg> UISimpleMsg;
  engine::Ref<::UISimpleMsg> UISimpleMsgPlanes;
  std::unique_ptr<::StatisticsManager> StatisticsManager;
  engine::Ref<OrvBasic::Common::AudioMgr> AudioMgr;
  // The game's sounds over AudioMgr, on this object; the screens play their own cues through it.
  engine::Ref<::AudioCues> AudioCues;
  std::unique_ptr<::OfflineEarnings> OfflineEarnings;
  std::unique_ptr<InformationCollection::ICMgr> ICMgr;
  // The leaderboard: offline (no RankConnect) unless the data server address is set.
  std::unique_ptr<::RankBoard> RankBoard;
  std::vector<engine::Ref<engine::SceneObject>> StatusObjectList;
  SBGameStatus::GameStatus GameStatus = SBGameStatus::GameStatus::None;
  bool isFirst = false;
  // Real time of the last pulse; before the first one, far enough back that it always passes.
  float HapticTimerInteral = -1.0f;
  SkyhullConfig* SkyhullCfg = nullptr;
  MainConfig* mainCfg = nullptr;
  UserConfig* UserCfg = nullptr;
  ShopSkillConfig* shopSkillCfg = nullptr;
  SkyhullAIConfig* SkyhullAICfg = nullptr;
  MapConfig* mapConfig = nullptr;
  float ScreenSclaeRate = 1.0f;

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
  SkyhullConfig* Skyhull() const override { return SkyhullCfg; }
  MainConfig* Main() const override { return mainCfg; }
  ShopSkillConfig* ShopSkill() const override { return shopSkillCfg; }
  SkyhullAIConfig* AIConfig() const override { return SkyhullAICfg; }
  ShipFactory* Factory() const override;
  SBGameStatus::GameStatus CurrentStatus() const override { return GameStatus; }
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

  std::unique_ptr<ScreenSeams> screens_;
  int32_t renderWidth_ = 0;
  int32_t renderHeight_ = 0;
  // A match has ended since the hall last paid: only then does the next hall pay the place's
  // gold and experience (the tuning panel's Over rebuilds the hall without a match).
  bool matchToPay_ = false;
  bool saveFailureShown_ = false;
};

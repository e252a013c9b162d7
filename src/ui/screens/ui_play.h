// UIPlay: the overlay of a running match. It forwards the joystick to the bus, shows the live
// ranking, ships left, the player's kills, the remaining time with its warnings and final
// countdown, and the fleet milestones; it also runs the one-second match clock (which ends the
// match) and the shrinking of the arena circle.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "game/data/skyhull_config.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class GameLogic;
class JoysticksPanel;
class UIKillInfo;

class UIPlay final : public OrvBasic::UI::AirUIBase {
 public:
  static constexpr const char* kPath = "Game/UI/UIPlay";
  static constexpr int32_t kMatchSeconds = 90;
  // The last seconds of the clock, each announced with CountdownTick.
  static constexpr int32_t kCountdownTicks = 10;

  // One ranking row.
  struct RankItem {
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> headimg;
    void SetActive(bool isActive) const;
  };

  UIPlay() = default;
  UIPlay(const UIPlay&) = default;

  engine::Ref<JoysticksPanel> joysticksPanel;
  engine::Ref<engine::Text> leftTex;
  engine::Ref<engine::Text> killNumTex;
  engine::Ref<engine::Text> countTex;
  engine::Ref<engine::Image> countPlate;  // the dark disc under the countdown, shown with it
  float timer = 0.0f;      // towards the next clock tick
  float timerInfo = 0.0f;  // towards the next kill-feed banner
  engine::Ref<UIKillInfo> uIKillInfo;
  std::vector<RankItem> rankItems;  // top first
  RankItem playerRankItem;          // the player's own row, when not among the top
  engine::Ref<::GameLogic> GameLogic;
  std::deque<KillInfo> killInfosQueues;
  int32_t PlayerUserID = 0;
  bool isShowPlayer = false;
  int32_t killNum = 0;
  engine::Color WhiteColor;
  engine::Ref<engine::CanvasGroup> canvasGroup;  // blocks rays while the clock runs
  engine::Ref<engine::Transform> groundPlane;
  int32_t currentChildAirPlaneCount = 0;

  // Seconds of match time left, and before the arena starts shrinking.
  int32_t countTime() const { return countTime_; }
  int32_t ReduceRadiusTime() const { return reduceRadiusTime_; }
  // The clock, the shrinking and the kill-feed pump run while this holds.
  bool running() const;

  // Stops the clock, the shrinking and the kill feed: the match is over.
  void PreClose();
  // What sits at the screen's edges and must stay in view (the ranking rows shown, the ships-left
  // and kill counters, the countdown and the kill banner while they show): the radar markers
  // keep clear of them.
  std::vector<engine::RectTransform*> HudRects() const;

  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override {}
  void OnClose() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Event receivers.
  void UpdateUIRank(std::any);
  void UpdatePlayerKillUI(std::any);
  void UpdateKillInfo(KillInfo info);
  void UpdateKillLeft(std::any);

 private:
  void Tick();
  void ShowFleetMessage();
  void Unregister();

  int32_t countTime_ = kMatchSeconds;
  int32_t reduceRadiusTime_ = 0;
  bool registered_ = false;
};

// The template of Game/UI/UIPlay: ranking at the top left, ships left and kills at the top
// right, the countdown in the middle, the kill feed under the ranking, the joystick at the
// lower middle over a full-screen touch panel.
engine::SceneObject* BuildUIPlay(engine::Scene& scene, engine::Transform* parent);

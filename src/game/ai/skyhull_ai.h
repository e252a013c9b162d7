// SkyhullAI: a computer-controlled rival. It is a host ship like the player's (it flies,
// grows, eats and shoots through the ship core) with a decision layer on top: a state machine
// of four behaviours (idle, eat, attack, flee) that choose a point in the arena, and a steering
// object that turns the ship towards it. One difficulty row of the bot table sets how well it
// plays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "framework/fsm/state_machine.h"
#include "game/ai/bot_radar.h"
#include "game/data/skyhull_ai_config.h"
#include "game/ai/skyhull_ai_state.h"
#include "game/data/sb_game_status.h"
#include "game/ships/bot_turn.h"
#include "game/ships/skyhull_base.h"

namespace engine {
class Transform;
}

// One guide line of the debug overlay, in world space.
struct BotDebugLine {
  engine::Vector3 from;
  engine::Vector3 to;
};

class SkyhullAI : public SkyhullBase {
 public:
  using Machine = OrvBasic::Common::StateMachine<SkyhullAIState>;

  // Bots draw their level from 0 to this, both ends included.
  static constexpr int32_t kMaxBotLevel = 14;
  // The searchlight zone is this much narrower and shorter than the range skill says.
  static constexpr float kRangeReduction = 0.8f;

  SkyhullAI();
  ~SkyhullAI() override;

  // --- Fields, in the design's order -----------------------------------------------------
  std::unique_ptr<IBotRadar> skyhullRadar;  // the screen marker; none once closed
  BotTurn* botTurn() const { return botTurn_.get(); }
  void botTurn(std::unique_ptr<BotTurn> value) { botTurn_ = std::move(value); }
  std::shared_ptr<Machine> stateMachine;  // the behaviours; none once closed
  // The difficulty row, shared with the table (the tuning panel edits it in place); the table
  // outlives every match. None until InitAICfg.
  SkyhullAIConfigStruct* AICfg = nullptr;
  engine::Ref<engine::Transform> TargetTrans;  // a food piece while eating, an enemy while attacking
  int32_t AILevelIndex = 0;                    // index of the difficulty row
  // Debug guide lines, refreshed every fixed step while the tuning switch is on: the attack
  // window and the flee window.
  std::array<BotDebugLine, 2> lineRenderers{};
  std::array<BotDebugLine, 2> lineRendererss{};

  // --- Interfaces --------------------------------------------------------------------------
  // The current behaviour; EatFood while the machine has no current state, Idle without a
  // machine (before the first frame and after closing).
  SkyhullAIState AIState() const;
  // The difficulty row and its index; sizes the searchlight zone from the row's range skill.
  void InitAICfg(SkyhullAIConfigStruct& aICfg, int32_t aILevelIndex);
  // The row in use: AICfg, or a neutral row (all zero) before InitAICfg.
  const SkyhullAIConfigStruct& AIRow() const;
  // A big enemy fleet is too close: back to idling.
  void OnCirclePercentageReturn() override;
  // The row's fire skill; null before InitAICfg.
  const ShopSkillConfig::SkillProperty* BotFireSkill() const override { return AICfg ? &AICfg->FireSkill : nullptr; }
  // A random surname becomes the ship's name and its label's text.
  void SetRandomNickName();
  // The ship core's, then the marker, the steering and the machine are closed and dropped.
  void CloseAllComponet() override;
  // The ship core's destruction; then (when it happened) a haptic pulse if the player did it,
  // the shadow recycled, everything closed, and the factory removes the ship.
  void OnBeDestroy(SkyhullBase* killer, const std::string& killerNam) override;
  void OnGameStatus(SBGameStatus::GameStatus status);

  // --- Lifecycle ---------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateDebugLines();
  void DrawDebugOverlay();
  bool ShowDebug() const;

  std::unique_ptr<BotTurn> botTurn_;
  bool subscribed_ = false;
  int32_t overlayPanel_ = 0;
};

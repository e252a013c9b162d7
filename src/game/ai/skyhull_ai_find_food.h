// SkyhullAIFindFood: the bot flies to a food piece, picks the next free piece near it when the
// one it chased is gone, and goes back to idling when there is nothing left to eat. Like idling,
// it may start an attack on a neighbour.
#pragma once

#include "game/ai/skyhull_ai_state_base.h"

class SkyhullAIFindFood final : public SkyhullAIStateBase {
 public:
  explicit SkyhullAIFindFood(SkyhullAI* host) : SkyhullAIStateBase(host, SkyhullAIState::EatFood) {}

  float UpdateOtherTimer = 0.0f;  // seconds spent in this state since entry

  void OnEnter() override;
  void OnUpdate() override;
  void OnSkyhullStay(SkyhullBase& skyhullBase) override;

  // A random live piece becomes the target when it is free; no live food at all: back to Idle.
  void GetFoodPoint();
  // Follows the target; when it is gone, the first free piece within ForeachFoodRadius.
  void UpdateFood();
};

// FSMDemo: a demonstration of the general state machine. On its first enable it builds the
// machine "状态机" with a started and a paused state switched by the bool parameter
// "游戏状态控制参数", and starts it; holding the space key pauses, releasing it starts again.
// Each state logs its enter, update and exit. A debug overlay panel shows the current state.
// Needs a StateUpdate in the scene.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "framework/fsm/fsm_state_machine.h"

namespace OrvBasic::FSM {

class FSMDemo : public engine::Component {
 public:
  static constexpr const char* kParameter = "游戏状态控制参数";

  FSMDemo() = default;
  // A copy builds a machine of its own when it is enabled.
  FSMDemo(const FSMDemo& other) : Component(other) {}

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Null until the first enable.
  StateMachine* machine() const { return machine_.get(); }

 private:
  void Build();
  void DrawPanel() const;

  std::shared_ptr<StateMachine> machine_;
  int32_t panelId_ = 0;
};

}  // namespace OrvBasic::FSM

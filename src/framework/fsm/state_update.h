// StateUpdate: the update pump of the general state machine. From the moment it starts, a
// routine waits stateDeltaTime seconds of game time (or, at -1, until the end of the frame,
// after every LateUpdate) and then calls updateEvent, for as long as the component lives.
// Started machines and the states they are in subscribe to updateEvent.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/fsm/fsm_interfaces.h"

namespace OrvBasic::FSM {

class StateUpdate : public engine::Component {
 public:
  // The last StateUpdate created in the running engine, or null.
  static StateUpdate* Instance() { return instance_.Get(); }

  StateUpdate() = default;
  // A copy keeps the pump interval only: the subscribers belong to the original.
  StateUpdate(const StateUpdate& other) : Component(other), stateDeltaTime_(other.stateDeltaTime_) {}

  // Seconds of game time between pumps; -1 (the default) pumps once per frame at its end.
  // Read anew before every wait.
  float stateDeltaTime() const { return stateDeltaTime_; }
  void stateDeltaTime(float seconds) { stateDeltaTime_ = seconds; }
  StateEmptyEventHandle& updateEvent() { return updateEvent_; }
  void updateEvent(StateEmptyEventHandle value) { updateEvent_ = std::move(value); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  static engine::Routine Pump(engine::Ref<StateUpdate> self);
  void StartPump();

  float stateDeltaTime_ = -1;
  StateEmptyEventHandle updateEvent_;
  engine::RoutineId pump_ = 0;
  inline static engine::Ref<StateUpdate> instance_;
};

}  // namespace OrvBasic::FSM

// StateUpdate: the pump routine.
#include "framework/fsm/state_update.h"

namespace OrvBasic::FSM {

void StateUpdate::Awake() { instance_ = this; }

void StateUpdate::Start() { StartPump(); }

void StateUpdate::OnEnable() {
  // Deactivating the object stopped the routine; it pumps again once back, as long as it lives.
  if (started()) StartPump();
}

void StateUpdate::StartPump() {
  if (pump_ != 0) StopRoutine(pump_);
  pump_ = StartRoutine(Pump(engine::Ref<StateUpdate>(this)));
}

engine::Routine StateUpdate::Pump(engine::Ref<StateUpdate> self) {
  for (;;) {
    const StateUpdate* before = self.Get();
    if (!before) co_return;
    if (before->stateDeltaTime_ == -1.0f) {
      co_await engine::EndOfFrame{};
    } else {
      co_await engine::WaitForSeconds{before->stateDeltaTime_};
    }
    StateUpdate* after = self.Get();
    if (!after) co_return;
    if (after->updateEvent_) after->updateEvent_();
  }
}

}  // namespace OrvBasic::FSM

// TFTool: a sequencer of transform steps. A TransformGroup runs the steps added to it one after
// another on a StateMachine<int>: a step's data is initialised when the step starts and handled
// on every update of the group until it reports that it is done; after the last, OnOver.
//
//   auto state = std::make_shared<TFTool::TransformState>(0);
//   state->SetData(std::make_shared<MyLeg>(...));
//   group.AddState(state);
//   group.GoNext();           // the first step starts
//   group.OnUpdate();         // every frame, from the owner's Update
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "framework/fsm/state_machine.h"

namespace TFTool {

class TransformGroup;

// One step's behaviour on the driven transform.
class TransformData {
 public:
  virtual ~TransformData() = default;
  // When the step starts.
  virtual void Init(engine::Transform& tf) = 0;
  // Every update of the step: true while it is still running, false when it is done.
  virtual bool Handle(engine::Transform& tf) = 0;
};

class TransformState : public OrvBasic::Common::StateBase<int> {
 public:
  explicit TransformState(int id) : StateBase(id) {}
  void SetData(std::shared_ptr<TransformData> value) { data = std::move(value); }

  // Entry initialises the data; each update handles it and moves the group on when it is done.
  void OnEnter() override;
  void OnUpdate() override;

  TransformGroup* group = nullptr;  // set by TransformGroup::AddState; the group outlives its steps' hooks
  std::shared_ptr<TransformData> data;
};

class TransformGroup {
 public:
  explicit TransformGroup(engine::Transform* tf) : m_TF(tf) {}
  virtual ~TransformGroup();
  TransformGroup(const TransformGroup&) = delete;
  TransformGroup& operator=(const TransformGroup&) = delete;

  // Appends a step: it runs after the steps added before it, whatever id it was built with.
  void AddState(std::shared_ptr<TransformState> state);
  // The next step, or OnOver after the last.
  void GoNext();
  // One step of the machine; the owner calls it every update. Nothing runs before the first
  // step, after OnOver, or once the driven transform is gone.
  void OnUpdate();
  // After the last step is done; nothing unless overridden.
  virtual void OnOver() {}

  engine::Ref<engine::Transform> m_TF;  // the transform driven
  OrvBasic::Common::StateMachine<int> m_SM;
  int32_t itemCount = 0;  // steps added
  int32_t cur = -1;       // the current step; -1 before the first

 private:
  std::vector<std::shared_ptr<TransformState>> states_;  // to detach them from a dying group
};

}  // namespace TFTool

// TFTool sequencing. The machine keys steps by the order they were added; a state keeps the id
// it was built with, so each enters the machine through a slot keyed by its position.
#include "framework/tween/tf_tool.h"

namespace TFTool {

namespace {

class StepSlot final : public OrvBasic::Common::StateBase<int> {
 public:
  StepSlot(int position, std::shared_ptr<TransformState> state) : StateBase(position), state_(std::move(state)) {}
  void OnEnter() override { state_->OnEnter(); }
  void OnUpdate() override { state_->OnUpdate(); }
  void OnEnd() override { state_->OnEnd(); }
  void OnClear() override { state_->OnClear(); }

 private:
  std::shared_ptr<TransformState> state_;
};

}  // namespace

void TransformState::OnEnter() {
  if (!group || !data) return;
  if (engine::Transform* tf = group->m_TF.Get()) data->Init(*tf);
}

void TransformState::OnUpdate() {
  if (!group || !data) return;
  engine::Transform* tf = group->m_TF.Get();
  if (tf && !data->Handle(*tf)) group->GoNext();
}

TransformGroup::~TransformGroup() {
  for (auto& s : states_)
    if (s->group == this) s->group = nullptr;
}

void TransformGroup::AddState(std::shared_ptr<TransformState> state) {
  if (!state) return;
  state->group = this;
  m_SM.AddState(std::make_shared<StepSlot>(itemCount, state));
  states_.push_back(std::move(state));
  ++itemCount;
}

void TransformGroup::GoNext() {
  ++cur;
  if (cur < itemCount) m_SM.GoState(cur);
  else OnOver();
}

void TransformGroup::OnUpdate() {
  // Once over, the last step stays current in the machine; it must not be handled again.
  if (cur < 0 || cur >= itemCount || !m_TF) return;
  m_SM.OnUpdate();
}

}  // namespace TFTool

// Logic blocks and their class-wide machine.
#include "services/config/logic_block.h"

#include <algorithm>

namespace OrvBasic::Common {

void LogicBlockBase::OnUpdate() {
  if (cc_) cc_->OnUpdate();
}

void LogicBlockBase::OnEnd() {
  if (!cc_) return;
  // Set before Clear, because the callback may run inside that call; setting it afterwards would
  // then leave the block clearing for good.
  clearing_ = true;
  // The callback captures this, so the block must outlive the release. The handles in Blocks and
  // lastClose keep it alive meanwhile.
  cc_->Clear([this] { clearing_ = false; });
}

LogicBlockMgr::Blocks& LogicBlockMgr::blocks() {
  static Blocks b;
  return b;
}

std::any& LogicBlockMgr::parameter() {
  static std::any p;
  return p;
}

std::shared_ptr<LogicBlockBase>& LogicBlockMgr::lastClose() {
  static std::shared_ptr<LogicBlockBase> last;
  return last;
}

LogicBlockBase* LogicBlockMgr::CurBlock() { return static_cast<LogicBlockBase*>(blocks().machine.CurState()); }

bool LogicBlockMgr::AddState(std::shared_ptr<LogicBlockBase> state) {
  // The machine decides whether the name is free, and the block joins the list only after it is
  // accepted, so both hold the same blocks.
  if (!state || !blocks().machine.AddState(state)) return false;
  blocks().all.push_back(std::move(state));
  return true;
}

LogicBlockBase* LogicBlockMgr::Goto(const std::string& name) {
  LogicBlockBase* current = CurBlock();
  if (current && current->Id() == name) return current;
  Blocks& b = blocks();
  if (!b.machine.GetState(name)) {
    b.machine.GoState(name);  // logs the unknown name
    return current;
  }
  // Asked before the switch, since leaving the block runs OnEnd, which starts emptying the centre.
  // A block without data is not remembered, and an earlier one still being released keeps its
  // place.
  if (current && current->HaveCache()) {
    auto it = std::find_if(b.all.begin(), b.all.end(), [current](const auto& s) { return s.get() == current; });
    if (it != b.all.end()) lastClose() = *it;
  }
  b.machine.GoState(name);
  parameter().reset();
  return CurBlock();
}

void LogicBlockMgr::OnUpdate() {
  blocks().machine.OnUpdate();
  // Held for the call: the block's update may reset the manager.
  if (std::shared_ptr<LogicBlockBase> last = lastClose()) {
    // The machine no longer steps a block it has left, so its centre is pumped from here until the
    // callback lowers the flag. The next call then drops the handle.
    if (last->clearing()) {
      last->OnUpdate();
    } else {
      lastClose().reset();
    }
  }
}

void LogicBlockMgr::Reset() {
  blocks().machine.Clear();
  blocks().all.clear();
  parameter().reset();
  lastClose().reset();
}

}  // namespace OrvBasic::Common

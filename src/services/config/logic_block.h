// Logic blocks: the states of one string-keyed state machine, each owning a cache centre of
// what it needs, released when the block is left. LogicBlockMgr is the class-wide machine.
//
//   LogicBlockMgr::AddState(std::make_shared<HallBlock>());   // HallBlock : LogicBlockBase("Hall")
//   LogicBlockMgr::Parameter(std::any(mapId));
//   LogicBlockMgr::Goto("Hall");                               // HallBlock::OnEnter sees the parameter
//   LogicBlockMgr::OnUpdate();                                 // once per frame
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/state_machine.h"
#include "services/config/cache_center.h"

namespace OrvBasic::Common {

class LogicBlockBase : public StateBase<std::string> {
 public:
  explicit LogicBlockBase(std::string name) : StateBase<std::string>(std::move(name)) {}

  // The block's centre, or null while it has none.
  CacheCenter* cc() const { return cc_.get(); }
  void cc(std::unique_ptr<CacheCenter> centre) { cc_ = std::move(centre); }
  // Set while the centre is being cleared after the block was left.
  bool clearing() const { return clearing_; }

  // The centre exists and holds data.
  bool HaveCache() const { return cc_ && cc_->HaveData(); }
  // The centre's item `key` as a T; null without a centre, an item, or of another type.
  template <class T>
  T* GetRes(const std::string& key) const {
    return cc_ ? cc_->Get<T>(key) : nullptr;
  }

  // Pumps the centre. A block with logic of its own overrides this and calls it last.
  void OnUpdate() override;
  // Clears the centre. An override calls it.
  void OnEnd() override;

 private:
  std::unique_ptr<CacheCenter> cc_;
  bool clearing_ = false;
};

class LogicBlockMgr {
 public:
  // The block the machine is in, or null.
  static LogicBlockBase* CurBlock();
  // False (logged on the SYS channel) when the name is taken or `state` is null.
  static bool AddState(std::shared_ptr<LogicBlockBase> state);
  // Switches to the block `name` and returns it; the current block unchanged when it already
  // has that name or no block has it (logged). The parameter is cleared after the switch, so
  // only the new block's OnEnter sees it.
  static LogicBlockBase* Goto(const std::string& name);
  static const std::any& Parameter() { return parameter(); }
  static void Parameter(std::any value) { parameter() = std::move(value); }
  // Steps the current block, then keeps pumping the block just left while it clears.
  static void OnUpdate();
  // The block being left while its centre is released, or null.
  static LogicBlockBase* LastCloseBlock() { return lastClose().get(); }
  // Leaves no block, state or parameter behind (a new run in the same process).
  static void Reset();

 private:
  struct Blocks {
    StateMachine<std::string> machine;
    // Shared handles of the machine's blocks, so LastCloseBlock can hold the one it pumps.
    std::vector<std::shared_ptr<LogicBlockBase>> all;
  };
  static Blocks& blocks();
  static std::any& parameter();
  static std::shared_ptr<LogicBlockBase>& lastClose();
};

}  // namespace OrvBasic::Common

// SkyhullAIStateBase: what the four bot behaviours share. A state never moves the ship: it
// picks a point for the bot's steering and, for eating and attacking, a target object. Each
// state keeps its own neighbour list (enemy hosts inside its radius, in order of entry), fed by
// a scan of the roster at most every 0.02 s of real time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "framework/fsm/state_machine.h"
#include "game/ai/skyhull_ai_state.h"

class SkyhullAI;
class SkyhullBase;
struct SkyhullAIConfigStruct;

class SkyhullAIStateBase : public OrvBasic::Common::StateBase<SkyhullAIState> {
 public:
  // Real seconds between two neighbour scans of one state.
  static constexpr float kScanInterval = 0.02f;
  // A wander or flee point this close counts as reached.
  static constexpr float kArriveDistance = 0.5f;

  SkyhullAIStateBase(SkyhullAI* host, SkyhullAIState id);

  engine::Ref<SkyhullAI> host;  // the bot; none once cleared
  engine::Vector3 target;       // the wander or flee point (Idle, RunAway)
  float radius = 0.0f;          // neighbour radius of this state
  // Enemy hosts inside `radius`, in order of entry; none once cleared.
  std::optional<std::vector<engine::Ref<SkyhullBase>>> comColliderSkyhullList;
  float timer = 0.0f;  // real-time clock at the last neighbour scan

  // Neighbour hooks, called by the scan; they do nothing unless a state overrides them.
  virtual void OnSkyhullStay(SkyhullBase& skyhullBase) {}
  virtual void OnSkyhullEnter(SkyhullBase& skyhullBase) {}
  virtual void OnSkyhullExit(SkyhullBase& skyhullBase) {}
  virtual void OnSkyhullEmpty() {}

  // Empties and drops the list and forgets the host: a cleared state does nothing.
  void OnClear() override;

  // The neighbour scan: every other host of the roster, in roster order, is sorted inside or
  // outside `radius`. Nothing when cleared or when the last scan is less than 0.02 s old.
  void UpdateOtherSkyhull();
  void InsideOtherSkyhull(SkyhullBase& skyhullBase);
  void OutsideOtherSkyhull(SkyhullBase& skyhullBase);
  // The attack decision: attack `skyhullBase` when its bearing lies in the row's attack window,
  // unless it is a bot that is attacking itself, or a destroyed (inactive) host.
  void IsWillGotoAttack(SkyhullBase& skyhullBase);

 protected:
  // The live host, or null once cleared or gone.
  SkyhullAI* Host() const;
  // The host's difficulty row (a neutral row when it has none).
  const SkyhullAIConfigStruct& Cfg() const;
  // Switches the host's machine; nothing without one.
  void GoState(SkyhullAIState id) const;
  // The steering target of the host.
  void SteerTo(engine::Vector3 point) const;
  // A uniformly random point of the current arena, at height 0.
  static engine::Vector3 RandomArenaPoint();
  bool ListHolds(const SkyhullBase& skyhullBase) const;
};

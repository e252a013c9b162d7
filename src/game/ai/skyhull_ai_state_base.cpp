// SkyhullAIStateBase: the neighbour scan, the attack decision and the helpers the states share.
#include "game/ai/skyhull_ai_state_base.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/common/mono_behavier_ex.h"
#include "game/ai/bot_senses.h"
#include "game/ai/skyhull_ai.h"

SkyhullAIStateBase::SkyhullAIStateBase(SkyhullAI* host, SkyhullAIState id)
    : StateBase(id), host(host), comColliderSkyhullList(std::in_place) {}

void SkyhullAIStateBase::OnClear() {
  comColliderSkyhullList.reset();
  host = nullptr;
}

SkyhullAI* SkyhullAIStateBase::Host() const { return host.Get(); }

const SkyhullAIConfigStruct& SkyhullAIStateBase::Cfg() const {
  static const SkyhullAIConfigStruct kNeutral{};
  SkyhullAI* h = Host();
  return h ? h->AIRow() : kNeutral;
}

void SkyhullAIStateBase::GoState(SkyhullAIState id) const {
  SkyhullAI* h = Host();
  if (h && h->stateMachine) h->stateMachine->GoState(id);
}

void SkyhullAIStateBase::SteerTo(engine::Vector3 point) const {
  SkyhullAI* h = Host();
  if (h && h->botTurn()) h->botTurn()->GotoTarget(point);
}

engine::Vector3 SkyhullAIStateBase::RandomArenaPoint() { return MonoBehavierEx::RandomXZ(BotSenses::ArenaRadius()); }

bool SkyhullAIStateBase::ListHolds(const SkyhullBase& skyhullBase) const {
  if (!comColliderSkyhullList) return false;
  const engine::ObjectId id = skyhullBase.id();
  return std::any_of(comColliderSkyhullList->begin(), comColliderSkyhullList->end(),
                     [id](const engine::Ref<SkyhullBase>& r) { return r.id() == id; });
}

void SkyhullAIStateBase::UpdateOtherSkyhull() {
  if (!comColliderSkyhullList) return;
  SkyhullAI* self = Host();
  if (!self) return;
  const float now = BotSenses::RealTime();
  if (now - timer < kScanInterval) return;
  if (const std::vector<engine::Ref<SkyhullBase>>* roster = BotSenses::Roster()) {
    const engine::Vector3 pos = self->transform().position();
    // By index: a hook may switch states, but nothing it does changes the roster.
    for (size_t i = 0; i < roster->size(); ++i) {
      SkyhullBase* other = (*roster)[i].Get();
      if (!other || other == self) continue;
      // A hook may clear the machine (and with it this state) mid-scan.
      if (!comColliderSkyhullList) return;
      if (BotSenses::PlanarDistance(pos, other->transform().position()) >= radius) {
        OutsideOtherSkyhull(*other);
      } else {
        InsideOtherSkyhull(*other);
      }
    }
  }
  timer = now;
}

void SkyhullAIStateBase::InsideOtherSkyhull(SkyhullBase& skyhullBase) {
  if (!comColliderSkyhullList) return;
  if (!ListHolds(skyhullBase)) {
    comColliderSkyhullList->emplace_back(&skyhullBase);
    OnSkyhullEnter(skyhullBase);
  }
  OnSkyhullStay(skyhullBase);
}

void SkyhullAIStateBase::OutsideOtherSkyhull(SkyhullBase& skyhullBase) {
  if (!comColliderSkyhullList) return;
  if (ListHolds(skyhullBase)) {
    const engine::ObjectId id = skyhullBase.id();
    std::erase_if(*comColliderSkyhullList, [id](const engine::Ref<SkyhullBase>& r) { return r.id() == id; });
    OnSkyhullExit(skyhullBase);
  }
  if (comColliderSkyhullList && comColliderSkyhullList->empty()) OnSkyhullEmpty();
}

void SkyhullAIStateBase::IsWillGotoAttack(SkyhullBase& skyhullBase) {
  SkyhullAI* self = Host();
  if (!self) return;
  // A destroyed host stays in the roster, inactive: it is no prey.
  if (!skyhullBase.gameObject().activeInHierarchy()) return;
  // A bot never starts an attack on a bot that is attacking; the player's ship is always a candidate.
  if (auto* bot = dynamic_cast<SkyhullAI*>(&skyhullBase); bot && bot->AIState() == SkyhullAIState::Attack) return;
  const SkyhullAIConfigStruct& cfg = Cfg();
  const float b = BotSenses::Bearing(self->transform(), skyhullBase.transform().position());
  if (b < cfg.ForeachAttackAngle.x || b > cfg.ForeachAttackAngle.y) return;
  self->TargetTrans = &skyhullBase.transform();
  GoState(SkyhullAIState::Attack);
}

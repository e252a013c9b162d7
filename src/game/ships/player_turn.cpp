// PlayerTurn: joystick heading in, turn factor out.
#include "game/ships/player_turn.h"

#include "engine/core/transform.h"
#include "framework/common/mono_behavier_ex.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ships/skyhull_base.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {
// A host that is gone yields 0, the heading of world forward, so callers need no check of their
// own.
float YawOf(const engine::Ref<SkyhullBase>& host) {
  SkyhullBase* h = host.Get();
  return h ? h->transform().eulerAngles().y : 0.0f;
}
}  // namespace

PlayerTurn::PlayerTurn(SkyhullBase* host, const SkyhullMoveCfg& cfg) : ITurnBase(host, cfg) {
  EventDispatch::RegisterReceiver(EventConst::UpdateJoySticksAngel, this, &PlayerTurn::OnUpdateJoySticksAngel);
  EventDispatch::RegisterReceiver(EventConst::UpdateJoySticksBegin, this, &PlayerTurn::OnUpdateJoySticksBegin);
  subscribed_ = true;
  Angle = YawOf(skyhullBase);
}

// The bus cannot see a plain object die: leave it before going.
PlayerTurn::~PlayerTurn() { Close(); }

void PlayerTurn::OnUpdateJoySticksAngel(float angle) { Angle = angle; }

// Release overwrites the wanted heading with the yaw of that moment: with Angle at 90 and the ship
// turned only to 40, Angle becomes 40 and the remaining 50 degrees are dropped. A press leaves
// Angle alone, so the old heading holds until the next angle event.
void PlayerTurn::OnUpdateJoySticksBegin(bool pressed) {
  if (!pressed) Angle = YawOf(skyhullBase);
}

float PlayerTurn::GetTurnFactorForInput(float playerRotationY, float turnSpeedFactor) {
  return MonoBehavierEx::GetTurnFactorForInput(playerRotationY, Angle, turnSpeedFactor);
}

void PlayerTurn::OnUpdateTurn() {
  if (SkyhullBase* host = skyhullBase.Get()) TurnStep(*host, b, b2);
}

// May run twice, by hand and again from the destructor: the flag lets the receivers be removed
// once, while ITurnBase::Close runs on each call.
void PlayerTurn::Close() {
  if (subscribed_) {
    EventDispatch::UnRegisterReceiver(EventConst::UpdateJoySticksAngel, this, &PlayerTurn::OnUpdateJoySticksAngel);
    EventDispatch::UnRegisterReceiver(EventConst::UpdateJoySticksBegin, this, &PlayerTurn::OnUpdateJoySticksBegin);
    subscribed_ = false;
  }
  ITurnBase::Close();
}

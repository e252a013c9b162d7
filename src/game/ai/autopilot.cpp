// Autopilot: the policy and the joystick events it raises.
#include "game/ai/autopilot.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ai/bot_senses.h"
#include "game/ships/food_base.h"
#include "game/ships/skyhull_base.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

// Once a frame Update finds the player's ship, asks Decide for a heading and passes it to Steer,
// or calls Release when there is none. Decide tries its rules in order of urgency and returns at
// the first that applies. The pressed flag and the last angle keep the events in order: a press
// comes before the first heading, and a release follows only a press.
constexpr float kRadToDeg = 57.29578f;

// The smaller of the two ways round between two headings, degrees.
float HeadingGap(float a, float b) {
  // For 359 and 2 the difference is 357, more than half a turn, so the gap is 3.
  const float d = std::fabs(std::fmod(a - b, 360.0f));
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

float Autopilot::JoystickAngle(engine::Vector3 from, engine::Vector3 to) {
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // Coinciding points would divide 0 by 0 below.
  if (length <= 0.0f) return 360.0f;
  // The unsigned angle from up (world forward), then mirrored for the left half, as the
  // joystick does: anything not to the right of up reads 360 - a.
  const float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dz / length))) * kRadToDeg;
  // A target due right gives a = 90 and reads 90; due left also gives a = 90 but reads 270.
  return dx > 0.0f ? a : 360.0f - a;
}

std::optional<float> Autopilot::Decide(const SkyhullBase& ship) const {
  const engine::Transform& t = ship.transform();
  const engine::Vector3 pos = t.position();

  // 1. The nearest bigger fleet ahead: fly straight away from it.
  const SkyhullBase* threat = nullptr;
  float threatDistance = kThreatDistance;
  if (const auto* roster = BotSenses::Roster()) {
    for (const engine::Ref<SkyhullBase>& ref : *roster) {
      const SkyhullBase* other = ref.Get();
      if (!other || other == &ship || !other->gameObject().activeInHierarchy()) continue;
      if (other->childAirPlaneCount() <= ship.childAirPlaneCount()) continue;
      const engine::Vector3 at = other->transform().position();
      const float d = BotSenses::PlanarDistance(pos, at);
      if (d >= threatDistance || std::fabs(BotSenses::Bearing(t, at)) > kThreatHalfAngle) continue;
      threat = other;
      threatDistance = d;
    }
  }
  if (threat) return JoystickAngle(threat->transform().position(), pos);

  // 2. Near the edge and heading out: back to the centre.
  const float arena = BotSenses::ArenaRadius();
  engine::Vector3 flat = pos;
  flat.y = 0.0f;
  if (BotSenses::PlanarLength(flat) > arena - kEdgeMargin &&
      engine::Vector3::Dot(BotSenses::PlanarForward(t), flat) > 0.0f)
    return JoystickAngle(pos, engine::Vector3::zero());

  // 3. The nearest free food inside the arena.
  // A piece whose squared distance is no less than the best one's is no nearer (the root only
  // rounds, it never reorders), so the root and the other tests wait for the few that may be.
  const FoodBase* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  float bestSquared = std::numeric_limits<float>::infinity();
  if (const auto* food = BotSenses::ActiveFood()) {
    for (const engine::Ref<FoodBase>& ref : *food) {
      const FoodBase* piece = ref.Get();
      if (!piece) continue;
      const engine::Vector3 at = piece->transform().position();
      const float dx = pos.x - at.x;
      const float dz = pos.z - at.z;
      const float squared = dx * dx + dz * dz;
      if (!(squared < bestSquared)) continue;
      if (!BotSenses::IsFree(*piece) || BotSenses::PlanarLength(at) >= arena) continue;
      const float d = std::sqrt(squared);
      if (d < best) {
        best = d;
        bestSquared = squared;
        nearest = piece;
      }
    }
  }
  if (nearest) return JoystickAngle(pos, nearest->transform().position());
  return std::nullopt;
}

SkyhullBase* Autopilot::PlayerShip() {
  const auto* roster = BotSenses::Roster();
  if (!roster) return nullptr;
  for (const engine::Ref<SkyhullBase>& ref : *roster) {
    SkyhullBase* ship = ref.Get();
    if (ship && ship->IsPlayer()) {
      // The first player ship in the roster settles the answer: if it is not flying, the search
      // ends with null.
      const bool flying = ship->gameObject().activeInHierarchy() && ship->status == SkyhullStatus::Alive;
      return flying ? ship : nullptr;
    }
  }
  return nullptr;
}

void Autopilot::Update() {
  SkyhullBase* ship = BotSenses::Status() == SBGameStatus::GameStatus::Play ? PlayerShip() : nullptr;
  const std::optional<float> wanted = ship ? Decide(*ship) : std::nullopt;
  if (wanted) {
    Steer(*wanted);
  } else {
    Release();
  }
}

void Autopilot::OnDisable() { Release(); }

void Autopilot::Steer(float angle) {
  if (!pressed_) {
    // Set before the dispatch, so a listener that reads pressed() sees the new state.
    pressed_ = true;
    EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, true);
  } else if (HeadingGap(angle, lastAngle_) <= kAngleResolution) {
    // lastAngle_ stays at the heading last sent, so slow drift adds up: after 10, a wanted 10.6 is
    // held back and 11.2 is sent.
    return;  // the finger holds still
  }
  lastAngle_ = angle;
  EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, angle);
}

void Autopilot::Release() {
  // Update calls this on every idle frame, so the flag limits it to one release event per press.
  if (!pressed_) return;
  pressed_ = false;
  EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, false);
}

// EventConst: the ids of the game's events. Each event is raised and received with one payload
// type, given beside its id; receivers of an id must register with exactly that type. An
// `std::any` payload is the untyped one: a boxed int32_t 0 that only says "read the current state
// again" (`EventDispatch::Dispatch<std::any>(EventConst::UpdateUIRank, 0)`).
#pragma once

#include <cstdint>

namespace EventDispatchSync {

class EventConst {
 public:
  // SBGameStatus::GameStatus: the new status, raised before the flow acts on it.
  static constexpr int32_t UpGameStatus = 100;
  // Not raised; kept so the numbers stay taken.
  static constexpr int32_t UpdateJoySticksVertical = 101;
  static constexpr int32_t UpdateJoySticksHorizontal = 102;
  // float: the joystick angle as the joystick panel computes it.
  static constexpr int32_t UpdateJoySticksAngel = 1020;
  // bool: true when a touch on the joystick begins, false when it ends.
  static constexpr int32_t UpdateJoySticksBegin = 103;
  // std::any (0): a host's score changed.
  static constexpr int32_t UpdateUIRank = 104;
  // std::any (0): the player destroyed a host.
  static constexpr int32_t UpdatePlayerKillUI = 105;
  // KillInfo: killer and victim names and colours, raised before UpdatePlayerKillUI.
  static constexpr int32_t UpdateKillInfo = 106;
  // There is no 107.
  // int64_t: the new gold total.
  static constexpr int32_t UpdateGold = 108;
  // int32_t: the new level after clamping.
  static constexpr int32_t UpdateLevel = 109;
  // std::any (0): a host was destroyed.
  static constexpr int32_t UpdateKillLeft = 110;
  // std::any (0): a shop upgrade was bought.
  static constexpr int32_t UpdateShopSkill = 111;
  // int32_t: the selected skin index after clamping.
  static constexpr int32_t UpdateSkinIndex = 112;
  // int32_t: the colour index after wrapping.
  static constexpr int32_t UpdateColorIndex = 113;
  // int32_t: the index of the skin just unlocked.
  static constexpr int32_t UnLockNewSkin = 114;
  // int32_t: the index of the map just unlocked.
  static constexpr int32_t UnLockNewMap = 115;
  // int32_t: the index of the map chosen.
  static constexpr int32_t UpdateChangeMap = 116;
  // GameFeedback: a host ate a piece of food.
  static constexpr int32_t FoodEaten = 200;
  // GameFeedback: a child plane fired a bullet.
  static constexpr int32_t ShotFired = 201;
  // GameFeedback: a child plane was destroyed.
  static constexpr int32_t ChildDestroyed = 202;
  // GameFeedback: a host ship was destroyed.
  static constexpr int32_t HostDestroyed = 203;
  // int32_t: whole seconds left on the match clock, raised once for each of the last ten.
  static constexpr int32_t CountdownTick = 204;
};

}  // namespace EventDispatchSync

// SkyhullAIState: the four behaviours of a bot, the ids of its state machine.
#pragma once

#include <cstdint>

enum class SkyhullAIState : int32_t {
  Idle = 0,
  Attack = 1,
  EatFood = 2,
  RunAway = 3,
};

// The enumerator's name ("Idle", "Attack", "EatFood", "RunAway"); "Unknown" for any other value.
// The state machine's log lines and the bots' debug label use it.
const char* ToString(SkyhullAIState state);

// SBGameStatus: the holder of the game status enumeration, the phases the flow switches between.
#pragma once

#include <cstdint>

class SBGameStatus {
 public:
  enum class GameStatus : int32_t {
    None = 0,
    Hall = 1,
    Loading = 2,  // declared, never entered by the flow: switching to it only broadcasts
    Play = 3,
    Guid = 4,  // the guide screen between hall and match
    OverLoading = 5,
    Over = 6,
  };
};

const char* GameStatusName(SBGameStatus::GameStatus status);

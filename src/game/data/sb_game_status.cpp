// Names of the game statuses, for log lines and test messages.
#include "game/data/sb_game_status.h"

const char* GameStatusName(SBGameStatus::GameStatus status) {
  switch (status) {
    case SBGameStatus::GameStatus::None: return "None";
    case SBGameStatus::GameStatus::Hall: return "Hall";
    case SBGameStatus::GameStatus::Loading: return "Loading";
    case SBGameStatus::GameStatus::Play: return "Play";
    case SBGameStatus::GameStatus::Guid: return "Guid";
    case SBGameStatus::GameStatus::OverLoading: return "OverLoading";
    case SBGameStatus::GameStatus::Over: return "Over";
  }
  return "?";
}

// LogHelper: the channel bits of XDebug and their names.
#pragma once

#include <cstdint>

class LogHelper {
 public:
  static constexpr uint32_t NOLOG = 0;
  static constexpr uint32_t PXX = 1;
  static constexpr uint32_t LCX = 2;
  // 3 is PXX | LCX: an LCC line shows whenever either of them is active.
  static constexpr uint32_t LCC = 3;
  static constexpr uint32_t Net = 0x10000;
  static constexpr uint32_t CLIENT_HOT = 0x20000;
  static constexpr uint32_t SYS = 0x40000;
  static constexpr uint32_t ALLLOG = 0xFFFFFFFFu;

  // Names the channels and turns every channel on.
  static void Init();
  // Releases XDebug's log queue.
  static void OnGameOver();
};

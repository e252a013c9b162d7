// The data server's message numbers: a main number for the area and a sub number for the
// message within it.
#pragma once

#include <cstdint>

namespace Orvix::Base {

class MessageID {
 public:
  static constexpr uint32_t MainID_User = 1;
  static constexpr uint32_t MainID_Game = 2;

  static constexpr uint32_t SubID_RankSend = 5;
  static constexpr uint32_t SubID_RankQuest = 6;
  static constexpr uint32_t SubID_RankSendCountryID = 7;
  static constexpr uint32_t SubID_RankSendNickName = 8;
};

}  // namespace Orvix::Base

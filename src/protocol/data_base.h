// DataBase: the fields that identify the game and the device to the data server.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/json_message.h"

namespace Orvix::Base {

class DataBase : public OrvBasic::Common::JsonMessage {
 public:
  // The game's kind number among its maker's titles.
  static constexpr int32_t kGameKindID = 19;

  // Machine starts as this device's machine id.
  DataBase();

  int32_t KindID = kGameKindID;
  int32_t TypeID = 1;
  std::string Machine;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

}  // namespace Orvix::Base

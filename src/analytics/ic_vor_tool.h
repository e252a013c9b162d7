// IcVorTool: the collection message on the wire: JSON text as UTF-8, then every byte swapped
// through the send table the collection server inverts.
#pragma once

#include <string>
#include <string_view>

#include "analytics/ic_vor_message.h"
#include "protocol/byte_maps.h"

namespace IC::IcVor {

class IcVorTool {
 public:
  // The message channel's send table: the collection server holds its inverse.
  static constexpr const OrvBasic::Common::ByteMap& g_SendByteMap = OrvBasic::Common::kSendByteMap;

  // The message as one JSON object (keys in field order), UTF-8. Text that is not valid
  // UTF-8 travels with U+FFFD in place of the broken bytes.
  static std::string GetBytes(const IcVorStruct& obj);
  // 32 lower-case hex digits of the MD5 of the text's ASCII bytes.
  static std::string GetMD5String(std::string_view strText);
  // Every byte b becomes g_SendByteMap[b], in place.
  static void MapperBuffer(std::string& buffer);
};

}  // namespace IC::IcVor

// IcVorTool: message serialisation, hashing and scrambling.
#include "analytics/ic_vor_tool.h"

#include <nlohmann/json.hpp>

#include "framework/common/common_tool.h"

namespace IC::IcVor {

std::string IcVorTool::GetBytes(const IcVorStruct& obj) {
  nlohmann::ordered_json dic = nlohmann::ordered_json::object();
  for (const auto& [key, value] : obj.Dic) dic[key] = value;
  nlohmann::ordered_json message = {
      {"PackageName", obj.PackageName}, {"TypeID", obj.TypeID}, {"Machine", obj.Machine},
      {"MainKey", obj.MainKey},         {"SubKey", obj.SubKey}, {"Dic", std::move(dic)},
  };
  // Event keys and values can come from anywhere; broken UTF-8 must not stop the message.
  return message.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string IcVorTool::GetMD5String(std::string_view strText) {
  return OrvBasic::Common::CommonTool::GetMD5String(strText);
}

void IcVorTool::MapperBuffer(std::string& buffer) {
  for (char& c : buffer) c = static_cast<char>(g_SendByteMap[static_cast<unsigned char>(c)]);
}

}  // namespace IC::IcVor

// The promotion server's messages: the list request and the list it answers with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/json_message.h"

namespace OrvBasic::AD::OrvAD {

class RequestAdvertParams : public OrvBasic::Common::JsonMessage {
 public:
  std::string PackageName;  // the application id
  void VisitFields(OrvBasic::Common::JsonFields& f) override { f.Field("PackageName", PackageName); }
};

struct GameAdvertInfo {
  int32_t ClientType = 0;  // the placement the promotion belongs to
  std::string ImgUrl;
  std::string LinkUrl;     // where a tap leads; only carried
  void VisitFields(OrvBasic::Common::JsonFields& f) {
    f.Field("ClientType", ClientType);
    f.Field("ImgUrl", ImgUrl);
    f.Field("LinkUrl", LinkUrl);
  }
};

class AdvertList : public OrvBasic::Common::JsonMessage {
 public:
  std::vector<GameAdvertInfo> list;
  void VisitFields(OrvBasic::Common::JsonFields& f) override { f.Field("list", list); }
};

}  // namespace OrvBasic::AD::OrvAD

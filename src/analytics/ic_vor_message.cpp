// IcVorMessage: the login message, building and posting collection messages.
#include "analytics/ic_vor_message.h"

#include <utility>

#include "analytics/ic_vor_tool.h"
#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "engine/platform/device_info.h"
#include "engine/platform/log.h"
#include "framework/common/common_tool.h"
#include "framework/common/orv_sdk.h"

namespace IC::IcVor {

// Turns an event into a posted message in stages: stored settings and event keys become a record,
// the record becomes JSON text, and the text is scrambled and handed to the engine's web requests.
// Init has to run first, because Build and the three-argument Send read the fields it fills. The
// login message takes the same path as later events.
void IcVorMessage::Init(int32_t typeID, std::string url, std::string packageName) {
  this->typeID = typeID;
  this->url = std::move(url);
  this->packageName = std::move(packageName);
  if (this->url.empty()) {
    engine::Log::Debug("IcVorMgr: no collection address is configured, so no message is posted");
  }
  // Must follow the three assignments, since Build copies typeID and packageName from the fields.
  Send(IcVorConst::GameLogin, "",
       {{IcVorConst::PhoneModel, OrvSDK::GetPhoneBrand()},
        {IcVorConst::SystemBuild, engine::DeviceInfo::OperatingSystem()},
        {IcVorConst::TeleOperators, OrvSDK::GetOperators()}});
}

IcVorStruct IcVorMessage::Build(const std::string& mainKey, const std::string& subKey,
                                const std::map<std::string, std::string>& dict) const {
  IcVorStruct message;
  message.PackageName = packageName;
  message.TypeID = typeID;
  // The identifier is read through the engine's prefs, so without a running engine Machine stays
  // empty.
  if (engine::Engine* e = engine::Engine::TryGet()) {
    message.Machine = IcVorTool::GetMD5String(engine::DeviceInfo::UniqueIdentifier(e->prefs()));
  }
  message.MainKey = mainKey;
  message.SubKey = subKey;
  message.Dic = dict;
  return message;
}

void IcVorMessage::Send(const std::string& mainKey, const std::string& subKey,
                        const std::map<std::string, std::string>& dict) {
  // No address, no message: not even the work of building one.
  if (url.empty()) return;
  std::string data = IcVorTool::GetBytes(Build(mainKey, subKey, dict));
  // Works in place on the finished JSON, so it has to come after GetBytes and run once per
  // message.
  IcVorTool::MapperBuffer(data);
  Send(url, std::move(data));
}

void IcVorMessage::Send(const std::string& url, std::string data) {
  if (url.empty()) return;
  engine::Engine* e = engine::Engine::TryGet();
  if (e == nullptr) {
    engine::Log::Warning("IcVorMgr: no engine runs, so a collection message was dropped");
    return;
  }
  e->web().Post(url, std::move(data), kContentType, kTimeoutSeconds);
}

}  // namespace IC::IcVor

// IcVorMgr: game events as collection messages.
#include "analytics/ic_vor_mgr.h"

#include "analytics/ic_vor_config.h"
#include "engine/platform/log.h"

namespace IC::IcVor {

// Passes game events to message_, using the event key as main key and leaving the sub key empty.
// Until Init has stored a non-empty address, message_ drops what it is given, which is also the
// state after a refused configuration.
void IcVorMgr::Init(const InformationCollection::ICConfigBase& iCConfigBase) {
  const auto* config = dynamic_cast<const IcVorConfig*>(&iCConfigBase);
  if (config == nullptr) {
    engine::Log::Warning("IcVorMgr: given a configuration of another back-end (" + iCConfigBase.IcMgrPath() +
                         "); nothing will be posted");
    return;
  }
  message_.Init(config->TypeID, config->Url, config->PackageName);
}

void IcVorMgr::SendEvent(const std::string& key) { message_.Send(key, "", {}); }

// SendEvent("GameTime", "56") gives main key "GameTime" and the dictionary {"GameTime": "56"}.
void IcVorMgr::SendEvent(const std::string& key, const std::string& value) { message_.Send(key, "", {{key, value}}); }

void IcVorMgr::SendEvent(const std::string& key, const std::map<std::string, std::string>& dict) {
  message_.Send(key, "", dict);
}

}  // namespace IC::IcVor

// IcVorMgr: the back-end of the in-house collection service. It builds its own JSON messages
// and posts them, scrambled, to the address of its configuration; the login message goes out
// as soon as it is initialised, before any game event.
#pragma once

#include <map>
#include <string>

#include "analytics/ic_mgr_base.h"
#include "analytics/ic_vor_message.h"

namespace IC::IcVor {

class IcVorMgr : public InformationCollection::ICMgrBase {
 public:
  InformationCollection::IcSdkEnum GetIcSdkEnum() const override { return InformationCollection::IcSdkEnum::VOR; }
  // Takes TypeID, Url and PackageName from an IcVorConfig; any other configuration is refused
  // with a warning, and the back-end then posts nothing.
  void Init(const InformationCollection::ICConfigBase& iCConfigBase) override;
  // `MainKey` = key, empty `Dic`.
  void SendEvent(const std::string& key) override;
  // `MainKey` = key, `Dic` = {key: value}.
  void SendEvent(const std::string& key, const std::string& value) override;
  // `MainKey` = key, `Dic` = dict.
  void SendEvent(const std::string& key, const std::map<std::string, std::string>& dict) override;

  const IcVorMessage& message() const { return message_; }

 private:
  IcVorMessage message_;
};

}  // namespace IC::IcVor

// ICBackEndRegistry: the analytics back-end classes a configuration asset may name, each by its
// full class name ("IC.IcVor.IcVorMgr"), with how to read its configuration and make it. The
// collection manager creates back-ends only through this map, so its code names none of them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "analytics/ic_config_base.h"
#include "analytics/ic_mgr_base.h"

namespace InformationCollection {

class ICBackEndRegistry {
 public:
  // A fresh configuration of the class with its own fields read from `asset` (a JSON object);
  // null, with `error` saying which field and why, when a field has the wrong type. Fields the
  // asset leaves out keep their defaults. `isEnabled` is the manager's to read.
  using ConfigReader = std::function<std::unique_ptr<ICConfigBase>(const nlohmann::json& asset, std::string& error)>;
  using BackEndMaker = std::function<std::unique_ptr<ICMgrBase>()>;

  struct Entry {
    ConfigReader readConfig;
    BackEndMaker create;
  };

  // Registering a name again replaces its entry, with a warning; an entry missing either
  // function is refused, with a warning.
  void Register(const std::string& fullName, ConfigReader readConfig, BackEndMaker create);
  // Null when nothing is registered under exactly that name.
  const Entry* Find(const std::string& fullName) const;
  // The registered names, sorted.
  std::vector<std::string> Names() const;

  // The game's four back-ends, over their default (recording) SDK adapters:
  // "IC.IcVor.IcVorMgr", "IC.AppsFlyer.AppsFlyerMgr", "IC.Analytics.FacebookAnalyticsMgr",
  // "GameAnalyticsNS.GameAnalyticsMgr".
  static ICBackEndRegistry GameBackEnds();

 private:
  std::map<std::string, Entry> entries_;
};

}  // namespace InformationCollection

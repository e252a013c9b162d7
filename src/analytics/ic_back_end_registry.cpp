// ICBackEndRegistry: the name map, and the game's four back-ends with their asset readers.
#include "analytics/ic_back_end_registry.h"

#include <utility>

#include "analytics/apps_flyer_config.h"
#include "analytics/apps_flyer_mgr.h"
#include "analytics/config_fields.h"
#include "analytics/facebook_analytics_config.h"
#include "analytics/facebook_analytics_mgr.h"
#include "analytics/game_analytics_config.h"
#include "analytics/game_analytics_mgr.h"
#include "analytics/ic_vor_config.h"
#include "analytics/ic_vor_mgr.h"
#include "engine/platform/log.h"

namespace InformationCollection {

// Keeps, for each full class name, one function that reads a back-end's configuration from JSON
// and one that constructs the back-end. GameBackEnds fills a registry through Register;
// ICMgr::LoadBackEnd then takes an entry with Find and runs its reader before its maker. A reader
// reports failure by returning null with the reason in error, which the caller logs.
void ICBackEndRegistry::Register(const std::string& fullName, ConfigReader readConfig, BackEndMaker create) {
  if (fullName.empty() || !readConfig || !create) {
    engine::Log::Warning("ICBackEndRegistry: \"" + fullName +
                         "\" was not registered: it needs a name, a reader and a maker");
    return;
  }
  if (entries_.count(fullName) != 0) {
    engine::Log::Warning("ICBackEndRegistry: \"" + fullName + "\" registered again; the new entry replaces the old");
  }
  // Assigning through operator[] covers both a new name and a repeated one. On a repeat the map
  // node stays in place, so a pointer from an earlier Find remains valid but sees the new
  // functions.
  entries_[fullName] = Entry{std::move(readConfig), std::move(create)};
}

const ICBackEndRegistry::Entry* ICBackEndRegistry::Find(const std::string& fullName) const {
  auto it = entries_.find(fullName);
  // The pointer refers into the map, so it must not outlive the registry.
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ICBackEndRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

namespace {

using config_fields::Read;

std::unique_ptr<ICConfigBase> ReadIcVor(const nlohmann::json& asset, std::string& error) {
  auto config = std::make_unique<IC::IcVor::IcVorConfig>();
  // The chain stops at the first field that fails, so error describes that field, and the partly
  // filled configuration is discarded.
  if (!Read(asset, "TypeID", config->TypeID, error) || !Read(asset, "Url", config->Url, error) ||
      !Read(asset, "PackageName", config->PackageName, error)) {
    return nullptr;
  }
  return config;
}

std::unique_ptr<ICConfigBase> ReadAppsFlyer(const nlohmann::json& asset, std::string& error) {
  auto config = std::make_unique<IC::AppsFlyer::AppsFlyerConfig>();
  if (!Read(asset, "AndroidAppID", config->AndroidAppID, error) || !Read(asset, "IOSAppID", config->IOSAppID, error) ||
      !Read(asset, "AppsFlyerKey", config->AppsFlyerKey, error)) {
    return nullptr;
  }
  return config;
}

// Matches the ConfigReader signature but ignores both arguments, so it cannot fail on the asset's
// content. The isEnabled flag stays false here, as in the other readers, until LoadBackEnd sets
// it.
template <class Config>
std::unique_ptr<ICConfigBase> ReadNoFields(const nlohmann::json&, std::string&) {
  return std::make_unique<Config>();
}

}  // namespace

ICBackEndRegistry ICBackEndRegistry::GameBackEnds() {
  ICBackEndRegistry registry;
  registry.Register(IC::IcVor::IcVorConfig::kIcMgrPath, ReadIcVor,
                    [] { return std::make_unique<IC::IcVor::IcVorMgr>(); });
  registry.Register(IC::AppsFlyer::AppsFlyerConfig::kIcMgrPath, ReadAppsFlyer,
                    [] { return std::make_unique<IC::AppsFlyer::AppsFlyerMgr>(); });
  registry.Register(IC::Analytics::FacebookAnalyticsConfig::kIcMgrPath,
                    ReadNoFields<IC::Analytics::FacebookAnalyticsConfig>,
                    [] { return std::make_unique<IC::Analytics::FacebookAnalyticsMgr>(); });
  registry.Register(GameAnalyticsNS::GameAnalyticsConfig::kIcMgrPath,
                    ReadNoFields<GameAnalyticsNS::GameAnalyticsConfig>,
                    [] { return std::make_unique<GameAnalyticsNS::GameAnalyticsMgr>(); });
  return registry;
}

}  // namespace InformationCollection

// GameTables: the six designer tables of a run, owned here for the run's length (GameMain
// points at them). LoadAllTables reads them from <data>/tables in a fixed order and stops at
// the first fault with one message; the app prints it and exits non-zero.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/data/main_config.h"
#include "game/data/map_config.h"

class SkyhullConfig;
class UserConfig;
class ShopSkillConfig;
class SkyhullAIConfig;

namespace engine {
class Assets;
}

struct GameTables {
  GameTables();
  ~GameTables();
  GameTables(const GameTables&) = delete;
  GameTables& operator=(const GameTables&) = delete;

  std::unique_ptr<SkyhullConfig> SkyhullCfg;
  std::unique_ptr<MainConfig> mainCfg;
  std::unique_ptr<UserConfig> UserCfg;
  std::unique_ptr<ShopSkillConfig> shopSkillCfg;
  std::unique_ptr<SkyhullAIConfig> SkyhullAICfg;
  std::unique_ptr<MapConfig> mapConfig;
};

// SkyhullConfig, MainConfig, UserConfig, ShopSkillConfig, SkyhullAIConfig, MapConfig, in this
// order, then the checks between tables. False with `error` set at the first fault.
bool LoadAllTables(const std::string& dataDir, GameTables& tables, std::string* error);

// The text of table `name` ("MainConfig", ...) where it is not to come from the data folder;
// null: the data folder's file.
using TableTextSource = std::function<const std::string*(const std::string& name)>;
// LoadAllTables, with each table that `source` has a text for read from that text.
bool LoadAllTables(const std::string& dataDir, GameTables& tables, std::string* error, const TableTextSource& source);

// Every template key the tables name (ship, bot, child, skin models, bullets, shadows, grounds)
// and the fixed keys of the match world are registered. False with `error` naming the first
// missing key and the field that names it.
bool CheckTableTemplates(const GameTables& tables, const engine::Assets& assets, std::string* error);

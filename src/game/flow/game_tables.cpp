// GameTables: loading the six tables and the checks that span more than one of them.
#include "game/flow/game_tables.h"

#include "engine/assets/assets.h"
#include "game/data/skyhull_ai_config.h"
#include "game/flow/flow_templates.h"
#include "game/data/table_loader.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"

// Each table object is made here, empty, so the loaders below can dereference the six pointers and
// fill the objects in place. Loading never replaces a pointer, so an address taken from a
// GameTables stays valid for as long as it lives.
GameTables::GameTables()
    : SkyhullCfg(std::make_unique<SkyhullConfig>()),
      mainCfg(std::make_unique<MainConfig>()),
      UserCfg(std::make_unique<UserConfig>()),
      shopSkillCfg(std::make_unique<ShopSkillConfig>()),
      SkyhullAICfg(std::make_unique<SkyhullAIConfig>()),
      mapConfig(std::make_unique<MapConfig>()) {}

// Defined here because deleting through unique_ptr needs complete types, and the header only
// forward-declares four of the six.
GameTables::~GameTables() = default;

namespace {

template <class T>
bool LoadOne(const std::string& dataDir, const TableTextSource& source, const std::string& name, T& table,
             std::string* error) {
  // An empty std::function throws when called, so `source` is tested first. Once it returns a
  // text, that text decides the result: a failure to load it is returned and the data folder's
  // file is not tried instead.
  if (source)
    if (const std::string* text = source(name)) return LoadTableFromText(name, *text, table, error);
  return LoadTable(dataDir, name, table, error);
}

}  // namespace

bool LoadAllTables(const std::string& dataDir, GameTables& tables, std::string* error) {
  return LoadAllTables(dataDir, tables, error, TableTextSource{});
}

bool LoadAllTables(const std::string& dataDir, GameTables& tables, std::string* error, const TableTextSource& source) {
  // Each failure returns at once, so `error` keeps the first fault. Tables loaded before it stay
  // filled, so after false the set is only partly loaded.
  if (!LoadOne(dataDir, source, "SkyhullConfig", *tables.SkyhullCfg, error)) return false;
  if (!LoadOne(dataDir, source, "MainConfig", *tables.mainCfg, error)) return false;
  if (!LoadOne(dataDir, source, "UserConfig", *tables.UserCfg, error)) return false;
  if (!LoadOne(dataDir, source, "ShopSkillConfig", *tables.shopSkillCfg, error)) return false;
  if (!LoadOne(dataDir, source, "SkyhullAIConfig", *tables.SkyhullAICfg, error)) return false;
  if (!LoadOne(dataDir, source, "MapConfig", *tables.mapConfig, error)) return false;

  // A match has ten hosts with ten palette colours, and every ship's material is picked by
  // that colour: each skin row needs a material per palette entry.
  const size_t palette = tables.mainCfg->uiColors.size();
  for (size_t i = 0; i < tables.SkyhullCfg->SkyhullConfigStructs.size(); ++i) {
    size_t n = tables.SkyhullCfg->SkyhullConfigStructs[i].materials.size();
    // With a palette of 10, a row of 9 materials fails while 10 or 12 pass. An empty palette lets
    // every row through.
    if (n < palette) {
      if (error != nullptr) {
        *error = "SkyhullConfig.json: field \"SkyhullConfigStructs[" + std::to_string(i) +
                 "].materials\" must hold at least " + std::to_string(palette) +
                 " entries, one per MainConfig.json palette colour (it holds " + std::to_string(n) + ")";
      }
      return false;
    }
  }
  return true;
}

bool CheckTableTemplates(const GameTables& tables, const engine::Assets& assets, std::string* error) {
  // `where` opens the message and says who asked for the key. A null `error` drops the text but
  // not the false result.
  auto need = [&](const std::string& key, const std::string& where) {
    if (assets.Has(key)) return true;
    if (error != nullptr) *error = where + " names the template \"" + key + "\", which is not registered";
    return false;
  };
  const SkyhullConfig& ships = *tables.SkyhullCfg;
  if (!need(ships.PlayerPath, "SkyhullConfig.json: field \"PlayerPath\"")) return false;
  if (!need(ships.AIPath, "SkyhullConfig.json: field \"AIPath\"")) return false;
  if (!need(ships.ChildPath, "SkyhullConfig.json: field \"ChildPath\"")) return false;
  for (size_t i = 0; i < ships.SkyhullConfigStructs.size(); ++i) {
    const SkyhullConfigStruct& row = ships.SkyhullConfigStructs[i];
    // The quote opened before SkyhullConfigStructs stays open here. Each call below adds the field
    // name and closes it, giving for row 0: field "SkyhullConfigStructs[0].skinPath".
    const std::string at = "SkyhullConfig.json: field \"SkyhullConfigStructs[" + std::to_string(i) + "].";
    // The || chain stops at the first missing key, so a later miss cannot overwrite its message.
    if (!need(row.skinPath, at + "skinPath\"") || !need(row.skinChildPath, at + "skinChildPath\"") ||
        !need(row.bulletPath, at + "bulletPath\"") || !need(row.shadowPath, at + "shadowPath\"")) {
      return false;
    }
  }
  for (size_t i = 0; i < tables.mapConfig->MapStructs.size(); ++i) {
    if (!need(tables.mapConfig->MapStructs[i].path, "MapConfig.json: field \"MapStructs[" + std::to_string(i) + "].path\"")) {
      return false;
    }
  }
  // These keys come from code and not from a table, so the message names the match world in place
  // of a field.
  for (const char* key : {FlowTemplates::kCrownPath, FlowTemplates::kBoomEffPath, "Game/Food/FoodBase"}) {
    if (!need(key, "The match world")) return false;
  }
  return true;
}

// Tuned tables: the panel's values written over the shipped files, checked, saved and read.
#include "game/flow/tuned_tables.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/skyhull_ai_config.h"
#include "game/flow/game_tables.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"

namespace {

// Lays the live values of six tables over the JSON of the shipped files and keeps the result as
// one document with a member per table. MakeTunedTables parses the files, then the Write functions
// replace only the tuned members, so the rest of each file is carried along. SaveTunedTables
// passes that document through LoadDocument, the path LoadTunedTables also takes, before it writes
// anything. The names here are both file stems and the member names a document may have, so they
// must agree with the keys used in MakeTunedTables.
constexpr const char* kTableNames[] = {"SkyhullConfig", "MainConfig",      "UserConfig",
                                       "ShopSkillConfig", "SkyhullAIConfig", "MapConfig"};

// A float as the shortest decimal that reads back as the same float (0.45, not 0.449999988).
nlohmann::json Number(float value) {
  char text[32];
  // to_chars writes no terminator; the end given here keeps one byte free for the one strtod
  // needs. Converting 0.45f straight to double would print as 0.449999988, while the text "0.45"
  // reads back as the double that prints as 0.45.
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  *end = '\0';
  return std::strtod(text, nullptr);
}

nlohmann::json Pair(float x, float y) { return nlohmann::json::array({Number(x), Number(y)}); }

// False means the file could not be opened. An empty file answers true with empty text, which the
// callers then reject when parsing.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

// Row i of array `name` in `object`, when the shipped file has it (the panel edits rows the
// shipped tables have, so a missing one is left alone rather than invented).
nlohmann::json* Row(nlohmann::json& object, const char* name, size_t i) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_array() || i >= it->size()) return nullptr;
  return &(*it)[i];
}

// Replaces three members and leaves any others in the skill's object alone.
void WriteSkill(nlohmann::json& json, const ShopSkillConfig::SkillProperty& p) {
  json["value"] = Number(p.value);
  json["value2"] = Number(p.value2);
  json["goldValue"] = p.goldValue;
}

void WriteMain(nlohmann::json& j, const MainConfig& m) {
  // Unlike Row, operator[] adds a member the file lacks, so single values are written even when
  // the shipped table has no such key.
  j["StartRadius"] = Number(m.StartRadius);
  j["EndRadius"] = Number(m.EndRadius);
  j["ReduceRadiusTime"] = m.ReduceRadiusTime;
  j["ReduceRadiusSpeed"] = Number(m.ReduceRadiusSpeed);
}

void WriteMap(nlohmann::json& j, const MapConfig& m) {
  for (size_t i = 0; i < m.MapStructs.size(); ++i) {
    // With three live rows and two in the file, i = 2 gets null and is skipped, so the array never
    // grows.
    nlohmann::json* row = Row(j, "MapStructs", i);
    if (row == nullptr) continue;
    (*row)["FoodNum"] = m.MapStructs[i].FoodNum;
    (*row)["AddFoodNum"] = m.MapStructs[i].AddFoodNum;
    (*row)["UnlockLevel"] = m.MapStructs[i].UnlockLevel;
  }
}

void WriteShips(nlohmann::json& j, const SkyhullConfig& s) {
  j["camYLimit"] = Pair(s.camYLimit.x, s.camYLimit.y);
  j["camYoffsetSpeed"] = Number(s.camYoffsetSpeed);
  j["skyhullChildSpeed"] = Number(s.skyhullChildSpeed);
  j["AirChildFoodRate"] = s.AirChildFoodRate;
  j["CirclePercentage"] = Number(s.CirclePercentage);
  j["ShooterColliderZGrowSpeed"] = Number(s.ShooterColliderZGrowSpeed);
  for (size_t i = 0; i < s.SkyhullConfigStructs.size(); ++i) {
    nlohmann::json* row = Row(j, "SkyhullConfigStructs", i);
    if (row == nullptr) continue;
    const SkyhullConfigStruct& r = s.SkyhullConfigStructs[i];
    // A missing "moveStructs" is inserted as null and becomes an object at the first assignment
    // below.
    nlohmann::json& move = (*row)["moveStructs"];
    move["speed"] = Number(r.moveStructs.speed);
    move["chaseSpeed"] = Number(r.moveStructs.chaseSpeed);
    move["turnSpeed"] = Number(r.moveStructs.turnSpeed);
    move["turnSpeedFactor"] = Number(r.moveStructs.turnSpeedFactor);
    move["maxTiltAngle"] = Number(r.moveStructs.maxTiltAngle);
    (*row)["airSkinCfg"]["UnlockLevel"] = r.airSkinCfg.UnlockLevel;
  }
}

void WriteBots(nlohmann::json& j, const SkyhullAIConfig& b) {
  for (size_t i = 0; i < b.SkyhullAIConfigStructs.size(); ++i) {
    nlohmann::json* row = Row(j, "SkyhullAIConfigStructs", i);
    if (row == nullptr) continue;
    const SkyhullAIConfigStruct& r = b.SkyhullAIConfigStructs[i];
    nlohmann::json& o = *row;
    o["CanGotoAttackTime"] = Number(r.CanGotoAttackTime);
    o["GotoAttackDelayTime"] = Number(r.GotoAttackDelayTime);
    o["ForeachFoodRadius"] = Number(r.ForeachFoodRadius);
    o["EatFoodChildCount"] = r.EatFoodChildCount;
    o["ForeachAttackRadius"] = Number(r.ForeachAttackRadius);
    o["AttackChildCounts"] = Number(r.AttackChildCounts);
    o["ForeachAttackAngle"] = Pair(r.ForeachAttackAngle.x, r.ForeachAttackAngle.y);
    o["RunAwayAngle"] = Pair(r.RunAwayAngle.x, r.RunAwayAngle.y);
    o["RunAwayDelayTimer"] = Number(r.RunAwayDelayTimer);
    o["MaxAttackTimer"] = Number(r.MaxAttackTimer);
    o["RunRadius"] = Number(r.RunRadius);
    WriteSkill(o["RangeSkill"], r.RangeSkill);
    WriteSkill(o["FireSkill"], r.FireSkill);
  }
  // The level indices are an array of their own, with its own length, so they cannot share the
  // loop above.
  for (size_t i = 0; i < b.AiLevelIndexStructs.size(); ++i) {
    nlohmann::json* row = Row(j, "AiLevelIndexStructs", i);
    if (row != nullptr) (*row)["AiLevelIndex"] = b.AiLevelIndexStructs[i].AiLevelIndex;
  }
}

void WriteUser(nlohmann::json& j, const UserConfig& u) {
  j["isShowLineDebug"] = u.isShowLineDebug;
  j["isPlayerReLiveDebug"] = u.isPlayerReLiveDebug;
  // This and the next two members are assigned whole instead of merged through Row, so nothing of
  // their shipped values remains.
  j["GoldRwards"] = u.GoldRwards;
  j["EXRwards"] = u.EXRwards;
  j["EXLevelInfos"] = u.EXLevelInfos;
}

void WriteShop(nlohmann::json& j, const ShopSkillConfig& s) {
  j["bulletMaxSpeed"] = Number(s.bulletMaxSpeed);
  for (size_t i = 0; i < s.SkillAttackRates.size(); ++i)
    if (nlohmann::json* row = Row(j, "SkillAttackRates", i)) WriteSkill(*row, s.SkillAttackRates[i]);
  for (size_t i = 0; i < s.SkillAttackRanges.size(); ++i)
    if (nlohmann::json* row = Row(j, "SkillAttackRanges", i)) WriteSkill(*row, s.SkillAttackRanges[i]);
}

// Loads every table of `document` (the rest from `dataDir`) into `tables`.
bool LoadDocument(const std::string& dataDir, const std::string& label, const nlohmann::json& document,
                  GameTables& tables, std::string* error) {
  if (!document.is_object()) {
    if (error != nullptr) *error = label + ": must be a JSON object with one member per table";
    return false;
  }
  std::map<std::string, std::string> texts;
  for (const auto& [name, value] : document.items()) {
    bool known = false;
    // A member with an unknown name is refused instead of ignored; otherwise a misspelt table
    // would quietly keep its shipped values.
    for (const char* table : kTableNames) known = known || name == table;
    if (!known) {
      if (error != nullptr) *error = label + ": member \"" + name + "\" names no table";
      return false;
    }
    texts[name] = value.dump();
  }
  // The map is complete before pointers into it are handed out, and it outlives the call. Null
  // marks a table the document does not hold.
  return LoadAllTables(dataDir, tables, error, [&texts](const std::string& name) -> const std::string* {
    auto it = texts.find(name);
    return it == texts.end() ? nullptr : &it->second;
  });
}

}  // namespace

// On failure `document` holds only the tables read before the failing one, so it may be used only
// after true.
bool MakeTunedTables(const std::string& dataDir, const TunedTableRefs& tables, nlohmann::json& document,
                     std::string* error) {
  document = nlohmann::json::object();
  // An empty dataDir means "data", relative to the working directory: the first file is then
  // data/tables/SkyhullConfig.json.
  const std::string dir = (dataDir.empty() ? std::string("data") : dataDir) + "/tables/";
  for (const char* name : kTableNames) {
    std::string text;
    const std::string path = dir + name + ".json";
    if (!ReadText(path, text)) {
      if (error != nullptr) *error = std::string(name) + ".json: cannot be read (" + path + ")";
      return false;
    }
    // The last argument turns exceptions off, so malformed text gives a discarded value to test.
    // Other JSON kinds are refused too, because the Write functions index by name, which throws on
    // an array.
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_discarded() || !table.is_object()) {
      if (error != nullptr) *error = std::string(name) + ".json: is not a JSON object (" + path + ")";
      return false;
    }
    document[name] = std::move(table);
  }
  // All six members exist by now, since the loop returns at the first failure; operator[] would
  // otherwise create an empty table without a word.
  WriteShips(document["SkyhullConfig"], tables.ships);
  WriteMain(document["MainConfig"], tables.main);
  WriteUser(document["UserConfig"], tables.user);
  WriteShop(document["ShopSkillConfig"], tables.shop);
  WriteBots(document["SkyhullAIConfig"], tables.bots);
  WriteMap(document["MapConfig"], tables.map);
  return true;
}

// Builds, checks, writes a temporary file and renames it, in that order, so a failure in the first
// three steps leaves an existing file at `path` as it was.
bool SaveTunedTables(const std::string& dataDir, const TunedTableRefs& tables, const std::string& path,
                     std::string* error) {
  nlohmann::json document;
  if (!MakeTunedTables(dataDir, tables, document, error)) return false;
  // What cannot be read back is not saved: the same checks as the shipped tables.
  GameTables check;
  if (!LoadDocument(dataDir, std::filesystem::path(path).filename().string(), document, check, error)) return false;

  std::error_code ec;
  const std::filesystem::path target(path);
  // A bare file name has no parent and needs no directory. The error code is not read here,
  // because a directory that could not be made shows up when the temporary file fails to open.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The suffix keeps the temporary file in the target's directory, since a rename does not work
  // across file systems.
  const std::string temporary = path + ".part";
  {
    // The inner scope closes the stream before the rename; Windows may refuse to rename a file
    // that is still open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << document.dump(2) << '\n';
    // Pushes the buffered bytes out now, so a full disk shows in the test below; the destructor
    // could not report it.
    out.flush();
    if (!out) {
      if (error != nullptr) *error = "cannot write " + temporary;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // Replaces an existing file at `path`; this overload fills `ec` instead of throwing.
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    // The message is built before the removal, which reuses `ec` and would overwrite the reason.
    if (error != nullptr) *error = "cannot write " + path + " (" + ec.message() + ")";
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// A document may hold only some tables: with just "MapConfig" in it, the other five come from
// dataDir. A table it does hold is used whole, not merged with the shipped one.
bool LoadTunedTables(const std::string& dataDir, const std::string& path, GameTables& tables, std::string* error) {
  // Error messages start with the bare file name: "a/b/tuned.json" gives "tuned.json".
  const std::string label = std::filesystem::path(path).filename().string();
  std::string text;
  if (!ReadText(path, text)) {
    if (error != nullptr) *error = label + ": cannot be read (" + path + ")";
    return false;
  }
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    if (error != nullptr) *error = label + ": is not valid JSON (" + path + ")";
    return false;
  }
  return LoadDocument(dataDir, label, document, tables, error);
}

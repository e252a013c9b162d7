// Tuned tables: the designer tables as the tuning panel left them, saved as one JSON document
// and read back in place of the shipped ones (a balance run of the edited values, say).
//
// The document is an object with one member per table, named after its file in data/tables
// ("MainConfig", "SkyhullConfig", ...), each holding that file's whole content. It is made from
// the shipped files with the values the panel edits written over them, and it is only saved
// once it loads through the same checks as the shipped tables.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

struct GameTables;
class MainConfig;
class MapConfig;
class ShopSkillConfig;
class SkyhullAIConfig;
class SkyhullConfig;
class UserConfig;

// The six tables of a run, as the panel holds them.
struct TunedTableRefs {
  const MainConfig& main;
  const MapConfig& map;
  const SkyhullConfig& ships;
  const SkyhullAIConfig& bots;
  const UserConfig& user;
  const ShopSkillConfig& shop;
};

// The document for `tables`: the shipped files of `dataDir` with the panel's values written
// in. False with `error` set when a shipped file cannot be read.
bool MakeTunedTables(const std::string& dataDir, const TunedTableRefs& tables, nlohmann::json& document,
                     std::string* error);

// Makes the document, checks that it loads, and writes it to `path` (through a temporary file
// beside it, so a reader never sees half a file). False with `error` set, and nothing written,
// at the first fault.
bool SaveTunedTables(const std::string& dataDir, const TunedTableRefs& tables, const std::string& path,
                     std::string* error);

// Reads a saved document: every table it names from it, the others from `dataDir`, with the
// same checks as LoadAllTables. A member that names no table is a fault (a misspelt name would
// otherwise leave the shipped table in play unnoticed).
bool LoadTunedTables(const std::string& dataDir, const std::string& path, GameTables& tables, std::string* error);

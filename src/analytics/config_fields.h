// Reading the fields of an analytics configuration asset (a JSON object). Included by .cpp
// files only: it brings in nlohmann-json.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace InformationCollection::config_fields {

// Each reads `name` into `out` when the asset has it and leaves `out` alone when it does not.
// False, with `error` naming the field and the type expected, when the value has another type
// (or, for a number, is no whole number inside the 32-bit range).
bool Read(const nlohmann::json& asset, const char* name, std::string& out, std::string& error);
bool Read(const nlohmann::json& asset, const char* name, int32_t& out, std::string& error);
bool Read(const nlohmann::json& asset, const char* name, bool& out, std::string& error);

}  // namespace InformationCollection::config_fields

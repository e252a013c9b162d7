// The countries a player can pick, by ISO 3166-1 code, in the order of their two-letter codes.
#include "game/flow/country_codes.h"

#include <algorithm>
#include <array>

namespace {

// Holds one fixed table of countries and answers lookups by scanning it from the front. Row 0 has
// to stay the "no country" entry, because a failed search returns 0, which is both its index and
// its id. Stepping relies on the same fallback, so an unknown id moves as if from row 0.
constexpr std::array<CountryCode, 102> kCountries = {{
    {0, "--"},
    {784, "AE"},
    {8, "AL"},
    {51, "AM"},
    {32, "AR"},
    {40, "AT"},
    {36, "AU"},
    {31, "AZ"},
    {70, "BA"},
    {50, "BD"},
    {56, "BE"},
    {100, "BG"},
    {68, "BO"},
    {76, "BR"},
    {112, "BY"},
    {124, "CA"},
    {756, "CH"},
    {152, "CL"},
    {156, "CN"},
    {170, "CO"},
    {188, "CR"},
    {192, "CU"},
    {196, "CY"},
    {203, "CZ"},
    {276, "DE"},
    {208, "DK"},
    {214, "DO"},
    {12, "DZ"},
    {218, "EC"},
    {233, "EE"},
    {818, "EG"},
    {724, "ES"},
    {231, "ET"},
    {246, "FI"},
    {250, "FR"},
    {826, "GB"},
    {268, "GE"},
    {288, "GH"},
    {300, "GR"},
    {320, "GT"},
    {344, "HK"},
    {191, "HR"},
    {348, "HU"},
    {360, "ID"},
    {372, "IE"},
    {376, "IL"},
    {356, "IN"},
    {368, "IQ"},
    {364, "IR"},
    {352, "IS"},
    {380, "IT"},
    {400, "JO"},
    {392, "JP"},
    {404, "KE"},
    {116, "KH"},
    {410, "KR"},
    {414, "KW"},
    {398, "KZ"},
    {422, "LB"},
    {144, "LK"},
    {440, "LT"},
    {442, "LU"},
    {428, "LV"},
    {504, "MA"},
    {807, "MK"},
    {104, "MM"},
    {470, "MT"},
    {484, "MX"},
    {458, "MY"},
    {566, "NG"},
    {528, "NL"},
    {578, "NO"},
    {524, "NP"},
    {554, "NZ"},
    {591, "PA"},
    {604, "PE"},
    {608, "PH"},
    {586, "PK"},
    {616, "PL"},
    {620, "PT"},
    {600, "PY"},
    {634, "QA"},
    {642, "RO"},
    {688, "RS"},
    {643, "RU"},
    {682, "SA"},
    {752, "SE"},
    {702, "SG"},
    {705, "SI"},
    {703, "SK"},
    {764, "TH"},
    {788, "TN"},
    {792, "TR"},
    {158, "TW"},
    {834, "TZ"},
    {804, "UA"},
    {800, "UG"},
    {840, "US"},
    {858, "UY"},
    {862, "VE"},
    {704, "VN"},
    {710, "ZA"},
}};

}  // namespace

std::span<const CountryCode> CountryCodes::All() { return kCountries; }

int32_t CountryCodes::IndexOf(int32_t id) {
  // The rows are sorted by letters, not by number, so a binary search on the id would not work.
  for (size_t i = 0; i < kCountries.size(); ++i) {
    if (kCountries[i].id == id) return static_cast<int32_t>(i);
  }
  return 0;
}

int32_t CountryCodes::FromAlpha2(std::string_view alpha2) {
  for (const CountryCode& c : kCountries) {
    // The comparison is case-sensitive: "de" is not found and gives 0.
    if (c.id != 0 && alpha2 == c.alpha2) return c.id;
  }
  return 0;
}

// IndexOf stays within the table for any id, so the indexing needs no check. The view points at a
// string literal and stays valid for the whole run.
std::string_view CountryCodes::Alpha2(int32_t id) { return kCountries[static_cast<size_t>(IndexOf(id))].alpha2; }

int32_t CountryCodes::Step(int32_t id, int32_t delta) {
  const auto count = static_cast<int32_t>(kCountries.size());
  // In C++ the remainder of a negative number is negative, hence the added count and the second
  // remainder. One step back from row 0 gives (-1 % 102 + 102) % 102 = 101, the last row, "ZA";
  // one step on from there gives 102 % 102 = 0.
  int32_t index = ((IndexOf(id) + delta) % count + count) % count;
  return kCountries[static_cast<size_t>(index)].id;
}

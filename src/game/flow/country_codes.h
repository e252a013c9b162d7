// CountryCodes: the countries of the leaderboard's country picker. A country is sent to the data
// server as its ISO 3166-1 numeric code; 0 is "no country" and shows as "--".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct CountryCode {
  int32_t id;          // ISO 3166-1 numeric
  const char* alpha2;  // ISO 3166-1 alpha-2, upper case
};

class CountryCodes {
 public:
  // "No country" first, then the countries by their two-letter codes.
  static std::span<const CountryCode> All();
  // The position of `id` in All(); 0 for an id not listed.
  static int32_t IndexOf(int32_t id);
  // The id of a two-letter code ("DE" gives 276); 0 for a code not listed.
  static int32_t FromAlpha2(std::string_view alpha2);
  // The two-letter code of `id`; "--" for 0 or an id not listed.
  static std::string_view Alpha2(int32_t id);
  // The id `delta` places after `id` in All(), wrapping at either end.
  static int32_t Step(int32_t id, int32_t delta);
};

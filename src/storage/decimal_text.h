// Decimal text of 64-bit integers, the form 64-bit stored values take in the preference store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OrvBasic::Common {

enum class DecimalTextRead {
  Number,      // `out` holds the number
  OutOfRange,  // digits beyond 64 bits: `out` holds the nearest 64-bit value
  NotANumber,  // `out` is untouched
};

// Reads an optional sign and decimal digits, surrounding spaces allowed ("-42", " +7 ").
DecimalTextRead ParseInt64Text(std::string_view text, int64_t& out);
std::string Int64Text(int64_t value);

}  // namespace OrvBasic::Common

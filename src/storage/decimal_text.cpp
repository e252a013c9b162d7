// Decimal text of 64-bit integers.
#include "storage/decimal_text.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace OrvBasic::Common {

namespace {

// Converts 64-bit integers to and from decimal text; the parser trims spaces and a plus itself,
// then from_chars must use up all the rest.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

DecimalTextRead ParseInt64Text(std::string_view text, int64_t& out) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a minus sign but not a plus.
  bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // Without the second test "+-5" would lose its plus and read as -5.
  if (text.empty() || (plus && text.front() == '-')) return DecimalTextRead::NotANumber;

  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the range, since from_chars passes over all the digits even on overflow: twenty
  // nines give OutOfRange, but twenty nines and an "x" give NotANumber.
  if (end != text.data() + text.size()) return DecimalTextRead::NotANumber;
  if (ec == std::errc::result_out_of_range) {
    out = text.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return DecimalTextRead::OutOfRange;
  }
  if (ec != std::errc()) return DecimalTextRead::NotANumber;
  out = value;
  return DecimalTextRead::Number;
}

std::string Int64Text(int64_t value) { return std::to_string(value); }

}  // namespace OrvBasic::Common

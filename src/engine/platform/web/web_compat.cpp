// Floating-point to_chars and from_chars for the browser build's libc++, which declares only the
// integer ones. to_chars writes the shortest text that reads back as the same value (the
// standard's round-trip guarantee), fixed or scientific, whichever is shorter (fixed on a tie);
// from_chars reads the standard's pattern for the format (no leading '+', no whitespace, no
// "0x"), in the "C" locale whatever the page's language.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The shortest digits of `value` (positive, finite, not zero) and its decimal exponent: value
// reads as 0.d1d2d3... x 10^(exponent + 1), i.e. d1.d2d3... x 10^exponent.
template <typename F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
  // Nine significant digits are enough for any 4-byte float to read back as itself, and 17 for a
  // double, so the loop needs no more.
  constexpr int kMaxDigits = sizeof(F) == 4 ? 9 : 17;
  char buffer[64];
  // Tries one digit, then two, and stops at the first text that reads back equal. For 0.25,
  // "2e-01" reads as 0.2 and fails, then "2.5e-01" matches, which leaves digits "25" and exponent
  // -1.
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    // A float is read back with strtof, not strtod, so the test rounds straight to float, as
    // ParseChars does.
    const F back = sizeof(F) == 4 ? static_cast<F>(std::strtof(buffer, nullptr)) : static_cast<F>(std::strtod(buffer, nullptr));
    if (back == value || precision == kMaxDigits) break;
  }
  // buffer: d[.ddd]e±xx
  digits.clear();
  const char* p = buffer;
  // Keeps the digits and drops the point; p stops on the 'e', which "%e" output has for a finite
  // value.
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  // atoi takes the signed, zero-padded exponent: "-01" gives -1, "+03" gives 3.
  exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Places the point by exponent in three cases: digits "25", exponent -1 give "0.25"; "15" with 3
// gives "1500", padded with zeros; "125" with 1 is split into "12.5".
std::string Fixed(const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  if (exponent + 1 >= count) return digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
  return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
}

// Writes d.ddde±xx, leaving out the point when there is one digit. The exponent has at least two
// digits, as printf gives: "1e+05", "1e+100".
std::string Scientific(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return text + tail;
}

// Writes all of the text or none of it, and adds no terminating NUL: the returned pointer is the
// end of the text. When the text does not fit, the pointer is last.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <typename F>
std::to_chars_result ShortestToChars(char* first, char* last, F value, std::chars_format format) {
  // signbit, unlike value < 0, also sees the sign of -0.0, so negative zero is written "-0" and
  // reads back as itself.
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Put(first, last, sign + "nan");
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  // Zero is settled here because ShortestDigits needs a nonzero value, just as the two lines above
  // keep NaN and infinity from it.
  if (value == 0) return Put(first, last, sign + (format == std::chars_format::scientific ? "0e+00" : "0"));
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  if (format == std::chars_format::fixed) return Put(first, last, sign + Fixed(digits, exponent));
  if (format == std::chars_format::scientific) return Put(first, last, sign + Scientific(digits, exponent));
  std::string fixed = Fixed(digits, exponent);
  std::string scientific = Scientific(digits, exponent);
  // The sign adds the same length to both forms, so it is left out of the comparison. 100000
  // becomes "1e+05" (5 characters against 6), while 10000 stays "10000" because both take 5.
  return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word must be given in lower case, since only the input is folded. The length test comes
// first, so nothing at or past last is read.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - first) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = first[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Marks out by hand the longest prefix the format allows, then lets strtof or strtod convert
// exactly that text. On every error, value keeps what it held before.
template <typename F>
std::from_chars_result ParseChars(const char* first, const char* last, F& value, std::chars_format format) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  const char* end = nullptr;
  if (StartsWithNoCase(p, last, "inf")) {
    // The longer word is tried first in effect: "infinity" takes 8 characters, while "infinit"
    // takes 3 and leaves "init" unread.
    end = p + (StartsWithNoCase(p, last, "infinity") ? 8 : 3);
  } else if (StartsWithNoCase(p, last, "nan")) {
    end = p + 3;
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
      // The bracketed part counts only when it is closed; for "nan(12" the end stays after "nan".
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    size_t mantissaDigits = 0;
    while (q != last && IsDigit(*q)) ++q, ++mantissaDigits;
    if (q != last && *q == '.') {
      ++q;
      while (q != last && IsDigit(*q)) ++q, ++mantissaDigits;
    }
    // Digits on either side of the point will do, so "5." and ".5" pass, while "." and "-" do not.
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    const bool allowExponent = format != std::chars_format::fixed;
    bool hasExponent = false;
    if (allowExponent && q != last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e != last && (*e == '+' || *e == '-')) ++e;
      // An exponent without digits is not part of the number: "1e+" reads as 1 and the returned
      // pointer is at the 'e'.
      if (e != last && IsDigit(*e)) {
        while (e != last && IsDigit(*e)) ++e;
        q = e;
        hasExponent = true;
      }
    }
    if (format == std::chars_format::scientific && !hasExponent) return {first, std::errc::invalid_argument};
    end = q;
  }
  // The copy gives strtod its terminating NUL and stops it from reading past end, for instance
  // into an exponent that the fixed format leaves out. It starts at first, so the minus sign is
  // included.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const F parsed = sizeof(F) == 4 ? static_cast<F>(std::strtof(text.c_str(), &stop)) : static_cast<F>(std::strtod(text.c_str(), &stop));
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // ERANGE alone is not enough, as the C library may also set it for a subnormal result, which is
  // still usable. Only overflow to infinity or underflow to zero is reported.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

namespace std {

to_chars_result to_chars(char* first, char* last, float value) {
  return ShortestToChars(first, last, value, chars_format::general);
}
to_chars_result to_chars(char* first, char* last, double value) {
  return ShortestToChars(first, last, value, chars_format::general);
}
to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return ShortestToChars(first, last, value, format);
}
to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return ShortestToChars(first, last, value, format);
}
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  // Precision counts digits after the point for fixed and scientific, but significant digits for
  // "%g", which also drops trailing zeros.
  const char* conversion = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, conversion, precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {last, errc::value_too_large};
  return Put(first, last, std::string(buffer, static_cast<size_t>(n)));
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format format) {
  return ParseChars(first, last, value, format);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format format) {
  return ParseChars(first, last, value, format);
}

}  // namespace std

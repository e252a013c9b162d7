// Included first in every browser-build source: what this toolchain's libc++ and C library lack
// and the engine's sources use. Floating-point to_chars and from_chars are not declared in this
// libc++ (only the integer ones are); they are given here with the standard's meaning and are
// defined in web_compat.cpp. mallinfo2 is mallinfo with size_t fields.
#pragma once

#if defined(__cplusplus)
#include <charconv>
#include <cstddef>
#include <malloc.h>

namespace std {
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, float value, chars_format format);
to_chars_result to_chars(char* first, char* last, double value, chars_format format);
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
}  // namespace std

struct mallinfo2 {
  size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};
inline struct mallinfo2 mallinfo2() {
  const struct mallinfo m = mallinfo();
  return {static_cast<size_t>(m.arena),   static_cast<size_t>(m.ordblks),  static_cast<size_t>(m.smblks),
          static_cast<size_t>(m.hblks),   static_cast<size_t>(m.hblkhd),   static_cast<size_t>(m.usmblks),
          static_cast<size_t>(m.fsmblks), static_cast<size_t>(m.uordblks), static_cast<size_t>(m.fordblks),
          static_cast<size_t>(m.keepcost)};
}
#endif

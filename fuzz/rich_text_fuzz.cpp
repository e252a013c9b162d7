// Fuzzes the rich-text parser: any text gives runs whose plain text is made of the input's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t plain = 0;
  for (const engine::TextRun& run : engine::ParseRichText(text)) plain += run.text.size();
  // Tags only ever take text away.
  if (plain > size) __builtin_trap();
  return 0;
}

// Fuzzes the window input-script parser: a script parses or names the line at fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/window_input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InputScript script;
  std::string error;
  if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
    if (error.empty() || !script.events().empty()) __builtin_trap();
  }
  return 0;
}

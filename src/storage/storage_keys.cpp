// Key formats of stored records and lists.
#include "storage/storage_keys.h"

#include <fmt/format.h>

namespace OrvBasic::Common {

std::string FormatKey(std::string_view format, std::string_view a, std::string_view b) {
  return fmt::format(fmt::runtime(format), a, b);
}

}  // namespace OrvBasic::Common

// Key formats of stored records and lists ("{0}_{1}", "{0}_Origin", ...), filled in one place.
#pragma once

#include <string>
#include <string_view>

namespace OrvBasic::Common {

// `format` with "{0}" replaced by `a` and "{1}" by `b`.
std::string FormatKey(std::string_view format, std::string_view a, std::string_view b = {});

}  // namespace OrvBasic::Common

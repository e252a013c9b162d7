// Type names for the objects MonoSingletion makes.
#include "framework/pool/mono_singletion.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace OrvBasic::Common::singleton_detail {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces of the outermost name, leaving template arguments as they are.
  const size_t open = name.find('<');
  const size_t cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
  if (cut != std::string::npos && (open == std::string::npos || cut < open)) name.erase(0, cut + 2);
  return name;
}

}  // namespace OrvBasic::Common::singleton_detail

// Class names for configuration log lines and XML elements.
#include "services/config/cfg_fields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace OrvBasic::Common {

std::string CfgClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // "ns::Outer<ns::Arg>" reads as "Outer": template arguments first, then the namespaces.
  if (size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace OrvBasic::Common

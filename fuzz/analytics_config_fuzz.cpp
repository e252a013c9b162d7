// Fuzzes the analytics configuration reader: an asset's switch and class name, then the fields
// of the back-end it names, as the collection manager reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/config_fields.h"
#include "analytics/ic_back_end_registry.h"

using namespace InformationCollection;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ICBackEndRegistry registry = ICBackEndRegistry::GameBackEnds();
  const nlohmann::json asset = nlohmann::json::parse(data, data + size, nullptr, false);
  if (asset.is_discarded()) return 0;
  std::string error;
  bool isEnabled = false;
  std::string className;
  if (!config_fields::Read(asset, "isEnabled", isEnabled, error)) return 0;
  if (!config_fields::Read(asset, "IcMgrPath", className, error)) return 0;
  // Each back-end's reader, whatever the asset names, so every field reader sees every input.
  for (const std::string& name : registry.Names()) {
    std::string fieldError;
    if (!registry.Find(name)->readConfig(asset, fieldError) && fieldError.empty()) __builtin_trap();
  }
  return 0;
}

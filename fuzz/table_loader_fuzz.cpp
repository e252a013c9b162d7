// Fuzzes the designer-table loader: the first byte picks one of the six tables, the rest is the
// table's JSON text. A load either succeeds or names one fault; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/skyhull_ai_config.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/data/table_loader.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"

namespace {

template <class T>
void Load(const char* name, const std::string& text) {
  T table;
  std::string error;
  if (!LoadTableFromText(name, text, table, &error) && error.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0: Load<MainConfig>("MainConfig", text); break;
    case 1: Load<MapConfig>("MapConfig", text); break;
    case 2: Load<SkyhullConfig>("SkyhullConfig", text); break;
    case 3: Load<SkyhullAIConfig>("SkyhullAIConfig", text); break;
    case 4: Load<ShopSkillConfig>("ShopSkillConfig", text); break;
    default: Load<UserConfig>("UserConfig", text); break;
  }
  return 0;
}

// ParameterManager: the parameter tables and their warnings.
#include "framework/fsm/parameter_manager.h"

#include <memory>

#include "engine/platform/log.h"
#include "framework/pool/engine_epoch.h"

namespace OrvBasic::FSM {

namespace {

// `text` with the parameter name in place of {0}.
std::string WithName(std::string_view text, const std::string& name) {
  std::string out(text);
  // Replaces the first {0} only, 3 being its length; a text without it comes back unchanged. With
  // "speed", "没有名称为{0}的int参数,无法移除" becomes "没有名称为speed的int参数,无法移除".
  if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, name);
  return out;
}

struct Messages {
  const char* taken;
  const char* getMissing;
  const char* setMissing;
  const char* removeMissing;
};
// Filled by position: the texts must follow the field order of Messages, since a swapped pair
// would still compile.
constexpr Messages kInt{"已包含名称为{0}的int参数,无法添加", "没有名称为{0}的int参数,返回null",
                        "没有名称为{0}的int参数,请先添加", "没有名称为{0}的int参数,无法移除"};
constexpr Messages kBool{"已包含名称为{0}的bool参数,无法添加", "没有名称为{0}的bool参数,返回null",
                         "没有名称为{0}的bool参数,请先添加", "没有名称为{0}的bool参数,无法移除"};
constexpr const char* kEmptyName = "参数名称不能为空";

template <class V>
void Add(std::map<std::string, V>& table, const Messages& m, const std::string& name, V value) {
  // emplace leaves an existing entry alone and reports false: adding "hp" as 3 and then as 5 warns
  // and keeps 3.
  if (!table.emplace(name, value).second) engine::Log::Warning(WithName(m.taken, name));
}

template <class V>
std::optional<V> Get(const std::map<std::string, V>& table, const Messages& m, const std::string& name) {
  auto it = table.find(name);
  if (it == table.end()) {
    engine::Log::Warning(WithName(m.getMissing, name));
    // An empty optional keeps a missing parameter apart from a stored 0 or false.
    return std::nullopt;
  }
  return it->second;
}

template <class V>
void Set(std::map<std::string, V>& table, const Messages& m, const std::string& name, V value) {
  // Uses find because operator[] would create the missing entry, and a mistyped name would then
  // become a parameter.
  auto it = table.find(name);
  if (it == table.end()) {
    engine::Log::Warning(WithName(m.setMissing, name));
    return;
  }
  it->second = value;
}

template <class V>
void Remove(std::map<std::string, V>& table, const Messages& m, const std::string& name) {
  if (name.empty()) {
    engine::Log::Warning(kEmptyName);
    return;
  }
  // erase returns the number of entries removed, 0 or 1 for a map, so no lookup is needed first.
  if (table.erase(name) == 0) engine::Log::Warning(WithName(m.removeMissing, name));
}

}  // namespace

// Call this anew instead of keeping the reference: the first call under a new engine destroys the
// old instance, and references to it dangle.
ParameterManager& ParameterManager::Instance() {
  static std::unique_ptr<ParameterManager> instance;
  static OrvBasic::Common::EngineEpoch epoch;
  if (!instance || !epoch.IsCurrent()) {
    // Stamped again along with the new instance; with the old stamp left in place, each later call
    // would build another empty manager.
    epoch = OrvBasic::Common::EngineEpoch();
    instance = std::make_unique<ParameterManager>();
  }
  return *instance;
}

// Ints and bools live in separate tables, so one name can exist in both without a clash.
void ParameterManager::AddInt(const std::string& name, int32_t value) { Add(intParameter, kInt, name, value); }
void ParameterManager::AddBool(const std::string& name, bool value) { Add(boolParameter, kBool, name, value); }
std::optional<int32_t> ParameterManager::GetInt(const std::string& name) const { return Get(intParameter, kInt, name); }
std::optional<bool> ParameterManager::GetBool(const std::string& name) const { return Get(boolParameter, kBool, name); }
void ParameterManager::SetInt(const std::string& name, int32_t value) { Set(intParameter, kInt, name, value); }
void ParameterManager::SetBool(const std::string& name, bool value) { Set(boolParameter, kBool, name, value); }
void ParameterManager::RemoveInt(const std::string& name) { Remove(intParameter, kInt, name); }
void ParameterManager::RemoveBool(const std::string& name) { Remove(boolParameter, kBool, name); }

}  // namespace OrvBasic::FSM

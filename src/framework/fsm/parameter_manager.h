// ParameterManager: the named int and bool parameters the general state machine's conditions
// read. One shared instance; a missing parameter reads as none (with a warning), so a
// condition built on it is false.
//
// The instance belongs to the engine run it was made in: the first access under a new engine
// starts with an empty table.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace OrvBasic::FSM {

class ParameterManager {
 public:
  static ParameterManager& Instance();

  ParameterManager() = default;
  ParameterManager(const ParameterManager&) = delete;
  ParameterManager& operator=(const ParameterManager&) = delete;

  // Adds the parameter; a taken name is warned about and keeps its value.
  void AddInt(const std::string& name, int32_t value);
  void AddBool(const std::string& name, bool value);
  // The value, or none with a warning.
  std::optional<int32_t> GetInt(const std::string& name) const;
  std::optional<bool> GetBool(const std::string& name) const;
  // Sets an existing parameter; a missing one is warned about and not created.
  void SetInt(const std::string& name, int32_t value);
  void SetBool(const std::string& name, bool value);
  // Removes the parameter; an empty or missing name is warned about.
  void RemoveInt(const std::string& name);
  void RemoveBool(const std::string& name);

 private:
  std::map<std::string, int32_t> intParameter;
  std::map<std::string, bool> boolParameter;
};

}  // namespace OrvBasic::FSM

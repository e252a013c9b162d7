// The class-name registry of ad network managers and units.
#include "ads/ad_registry.h"

#include <map>
#include <mutex>

namespace OrvBasic::AD {

namespace {

// Keeps one table of manager factories and one of unit factories, both guarded by a single mutex.
// A lookup returns a copy of the factory, so the caller builds the object after the lock is
// released.
struct Tables {
  std::mutex mutex;
  std::map<std::string, ADRegistry::MgrFactory> mgrs;
  std::map<std::string, ADRegistry::UnitFactory> units;
};

// Built on first use, so registration from another file's static initialiser does not depend on
// initialisation order.
Tables& T() {
  static Tables tables;
  return tables;
}

}  // namespace

void ADRegistry::RegisterMgr(const std::string& className, MgrFactory factory) {
  std::lock_guard lock(T().mutex);
  T().mgrs[className] = std::move(factory);
}

void ADRegistry::RegisterUnit(const std::string& className, UnitFactory factory) {
  std::lock_guard lock(T().mutex);
  T().units[className] = std::move(factory);
}

void ADRegistry::Unregister(const std::string& className) {
  std::lock_guard lock(T().mutex);
  T().mgrs.erase(className);
  T().units.erase(className);
}

ADRegistry::MgrFactory ADRegistry::FindMgr(const std::string& className) {
  std::lock_guard lock(T().mutex);
  // Uses find rather than operator[], which would insert an empty factory for an unknown name.
  auto it = T().mgrs.find(className);
  return it == T().mgrs.end() ? MgrFactory{} : it->second;
}

ADRegistry::UnitFactory ADRegistry::FindUnit(const std::string& className) {
  std::lock_guard lock(T().mutex);
  auto it = T().units.find(className);
  return it == T().units.end() ? UnitFactory{} : it->second;
}

}  // namespace OrvBasic::AD

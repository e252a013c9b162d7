// ADRegistry: the ad classes that configuration data chooses, looked up by their exact class
// name. Network managers are registered as "OrvBasic.AD.ADMgr_<network>", units as
// "OrvBasic.AD.<unit class>_<network>" (OrvBasic.AD.ADBanner_TopOn). A network adapter
// registers its classes once at start; nothing is registered by default.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace OrvBasic::AD {

class ADMgr;
class ADBase;

class ADRegistry {
 public:
  using MgrFactory = std::function<std::shared_ptr<ADMgr>()>;
  using UnitFactory = std::function<std::shared_ptr<ADBase>()>;

  // Registering a name again replaces its factory.
  static void RegisterMgr(const std::string& className, MgrFactory factory);
  static void RegisterUnit(const std::string& className, UnitFactory factory);
  static void Unregister(const std::string& className);

  // The factory of a class name, or an empty function when no such class exists.
  static MgrFactory FindMgr(const std::string& className);
  static UnitFactory FindUnit(const std::string& className);
};

}  // namespace OrvBasic::AD

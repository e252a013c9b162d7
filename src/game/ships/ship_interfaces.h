// The combat interfaces that hosts and child planes implement, so a bullet or a searchlight
// can talk to whatever plane it met: ask a fleet for its next target, mark a plane as under
// fire, and tell a hit plane that it was destroyed.
#pragma once

#include <string>

#include "game/data/skyhull_config.h"

class SkyhullBase;
class TargetTransform;  // the target record of the bullets (game/ships/bullet code)

// A plane that can be shot at. A child plane answers for its whole fleet.
class ICanBeShooted {
 public:
  virtual ~ICanBeShooted() = default;
  // The next plane of this fleet to shoot at: the newest child not yet under fire, else the
  // bare host while it is not under fire, else an empty record.
  virtual TargetTransform OnGetTransform() = 0;
  // The host ship of the fleet (null for a child plane that has left its fleet).
  virtual SkyhullBase* OnGetAirHost() = 0;
};

// A plane's targeting mark.
class IShootedStatus {
 public:
  virtual ~IShootedStatus() = default;
  virtual ::ShootedStatus ShootedStatus() const = 0;
  virtual void ShootedStatus(::ShootedStatus value) = 0;
};

// A plane that a bullet hit. `killer` may be null (a destruction nobody is credited with).
class IOnDestroy {
 public:
  virtual ~IOnDestroy() = default;
  virtual void OnBeDestroy(SkyhullBase* killer, const std::string& killerName) = 0;
};

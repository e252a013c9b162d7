// TargetTransform: a bullet's target record, the plane to hit and whether it is a host or a
// child plane. A small value: a fleet makes one per shot without allocating.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/data/skyhull_config.h"

class TargetTransform {
 public:
  TargetTransform() = default;
  TargetTransform(::SkyhullType type, engine::Transform* target) : SkyhullType(type), Target(target) {}

  ::SkyhullType SkyhullType = ::SkyhullType::SkyhullHost;
  // The plane to hit; none when the fleet offered no target, and it reads as none once that
  // plane is destroyed.
  engine::Ref<engine::Transform> Target;

  void Close() { Target = nullptr; }
  bool HasTarget() const { return Target != nullptr; }
};

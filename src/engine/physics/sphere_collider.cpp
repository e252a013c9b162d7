// SphereCollider's world shape.
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

void SphereCollider::radius(float value) { radius_ = std::isfinite(value) && value > 0 ? value : 0.0f; }

float SphereCollider::worldRadius() const { return worldShape().radius; }

WorldShape SphereCollider::ShapeIn(const ParentFrame& frame) const {
  Pose pose = PoseIn(frame);
  return WorldShape::Sphere(pose.point, radius_ * MaxAbs(pose.scale));
}

}  // namespace engine

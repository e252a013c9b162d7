// BoxCollider's world shape.
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

#include <cmath>

namespace engine {

void BoxCollider::size(Vector3 value) {
  for (int i = 0; i < 3; ++i) value[i] = std::isfinite(value[i]) ? std::fabs(value[i]) : 0.0f;
  size_ = value;
}

WorldShape BoxCollider::ShapeIn(const ParentFrame& frame) const {
  Pose pose = PoseIn(frame);
  Vector3 half = Vector3::Scale(size_, pose.scale) * 0.5f;
  for (int i = 0; i < 3; ++i) half[i] = std::fabs(half[i]);
  return WorldShape::Box(pose.point, frame.rotation * transform().localRotation(), half);
}

}  // namespace engine

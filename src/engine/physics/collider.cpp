// Collider registration with the engine's physics world, and the pose walk the shapes use.
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::~Collider() {
  // The scene disables every collider before freeing it; this covers a collider freed some
  // other way, so the world never keeps a dangling entry.
  if (inWorld())
    if (Engine* e = Engine::TryGet()) e->physics().Unregister(*this);
}

void Collider::OnEnable() { Engine::Get().physics().Register(*this); }

// Pairs are not touched here: the next contact pass finds this collider gone and sends the
// exits then, or drops the pairs silently if by then the collider has been destroyed.
void Collider::OnDisable() { Engine::Get().physics().Unregister(*this); }

void Collider::OnDestroy() { Engine::Get().physics().Forget(*this); }

ParentFrame::ParentFrame(const Transform* parentTransform) : parent(parentTransform) {
  if (!parent) return;
  Matrix4x4 m = parent->localToWorldMatrix();
  for (int c = 0; c < 4; ++c) column[c] = Vector3(m.GetColumn(c));
  rotation = parent->rotation();
  scale = parent->lossyScale();
}

WorldShape Collider::worldShape() const { return ShapeIn(ParentFrame(transform().parent())); }

Collider::Pose Collider::PoseIn(const ParentFrame& frame) const {
  const Transform& t = transform();
  Vector3 local = t.localPosition();
  // Most colliders sit at their object's origin; they skip the rotation.
  if (center_.x != 0 || center_.y != 0 || center_.z != 0)
    local += t.localRotation() * Vector3::Scale(t.localScale(), center_);
  return {frame.parent ? frame.Apply(local) : local, Vector3::Scale(frame.scale, t.localScale())};
}

}  // namespace engine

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

void Collider::isTrigger(bool value) {
  isTrigger_ = value;
  Changed();
}

void Collider::center(Vector3 value) {
  shape_.center = value;
  Changed();
}

void Collider::extent(Vector3 value) {
  shape_.extent = value;
  Changed();
}

void Collider::Changed() {
  if (inWorld())
    if (Engine* e = Engine::TryGet()) e->physics().Refresh(*this);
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

}  // namespace engine

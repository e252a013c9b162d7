// ComRegion: containment, pool upkeep and the pair test of one region.
#include "collision/com_region.h"

#include <algorithm>

#include "collision/com_collider.h"

namespace SnakeCollider {

bool ComRegion::Contains(engine::Vector2 p) const {
  return LeftAndRight.x <= p.x && p.x < LeftAndRight.y && UpAndDown.x <= p.y && p.y < UpAndDown.y;
}

void ComRegion::isEnterThisRgion(ComCollider* collider) {
  if (!collider) return;
  if (Contains(collider->ColiderCenterPos()))
    AddColliderToPools(collider);
  else
    RemoveColliderFromPools(collider);
}

void ComRegion::AddColliderToPools(ComCollider* obj) {
  if (!obj) return;
  const engine::Ref<ComCollider> ref(obj);
  if (std::find(colliderPools.begin(), colliderPools.end(), ref) == colliderPools.end()) colliderPools.push_back(ref);
}

void ComRegion::RemoveColliderFromPools(ComCollider* obj) {
  if (!obj) return;
  const engine::Ref<ComCollider> ref(obj);
  auto it = std::find(colliderPools.begin(), colliderPools.end(), ref);
  if (it != colliderPools.end()) colliderPools.erase(it);
}

void ComRegion::CheckThisPoolCollision() {
  std::erase_if(colliderPools, [](const engine::Ref<ComCollider>& c) { return !c; });
  // The callbacks may move colliders between regions (a moved centre re-buckets at once), so
  // the pairs come from a snapshot and every collider is looked at again before each report.
  const std::vector<engine::Ref<ComCollider>> pool = colliderPools;
  for (size_t i = 0; i < pool.size(); ++i) {
    for (size_t j = i + 1; j < pool.size(); ++j) {
      ComCollider* a = pool[i].Get();
      ComCollider* b = pool[j].Get();
      if (!a) break;
      if (!b || !ComCollider::Overlap(*a, *b)) continue;
      if (a->isTrigger) a->CheckOutCollider(b);
      a = pool[i].Get();
      b = pool[j].Get();
      if (a && b && b->isTrigger) b->CheckOutCollider(a);
    }
  }
}

}  // namespace SnakeCollider

// ComRegion: one rectangle of the screen-space collision grid and the colliders whose projected
// centre lies in it. A point is inside when left <= x < right and bottom <= y < top, so a centre
// on a shared edge belongs to the next region.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace SnakeCollider {

class ComCollider;

class ComRegion {
 public:
  ComRegion(engine::Vector2 leftAndRight, engine::Vector2 upAndDown)
      : UpAndDown(upAndDown), LeftAndRight(leftAndRight) {}

  int32_t index = 0;
  engine::Vector2 UpAndDown;     // lowest and highest screen y, pixels
  engine::Vector2 LeftAndRight;  // lowest and highest screen x, pixels
  std::vector<engine::Ref<ComCollider>> colliderPools;

  bool Contains(engine::Vector2 point) const;
  // Adds the collider when its centre is inside, removes it otherwise.
  void isEnterThisRgion(ComCollider* collider);
  void AddColliderToPools(ComCollider* obj);
  void RemoveColliderFromPools(ComCollider* obj);
  // Tests every pair of live colliders in the pool once and reports overlaps to the triggers.
  void CheckThisPoolCollision();
};

}  // namespace SnakeCollider

// ComColliderSystem: a broad phase in screen space. It cuts the screen into a grid of regions,
// keeps in each the colliders whose projected centre lies in it, and once a frame (late, after
// every collider has projected itself) tests the pairs that share a region. The game's own
// contacts go through the engine's physics; this is a self-contained framework piece.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "collision/com_region.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace SnakeCollider {

class ComCollider;

class ComColliderSystem : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The current system, or null.
  static ComColliderSystem* Instance() { return instance; }

  // Fields in the design's order.
  std::pair<int32_t, int32_t> ranksCounts{4, 8};  // grid points across and up
  engine::Vector2 spaceing;                        // pixels between grid points
  std::vector<std::vector<engine::Vector2>> grids;  // [x][y] world position of each grid point
  std::vector<std::shared_ptr<ComRegion>> comRegions;
  bool isShowLine = false;
  // One debug quad per region: its screen rectangle (left, bottom, right, top).
  std::vector<engine::Vector4> mesh;
  std::function<void(ComCollider*)> onUpdateRegion;

  std::pair<int32_t, int32_t> RanksCounts() const { return ranksCounts; }
  void RanksCounts(std::pair<int32_t, int32_t> value) { ranksCounts = value; }
  engine::Vector2 Spaceing() const { return spaceing; }
  void Spaceing(engine::Vector2 value);

  // Builds the spacing, grid points and regions from the screen size; nothing calls it on its
  // own. Counts below 1 would divide by zero: they build nothing and say so.
  void SetRegion();
  void ClearRegion();
  void ChangeSpaceing();
  // Re-buckets one collider: every region, in index order, adds or removes it.
  void OnUpdateRegionFunc(ComCollider* collider);

 private:
  void BuildGridPoints();
  void DrawDebugView();

  static inline ComColliderSystem* instance = nullptr;
  int32_t panelId_ = 0;
};

}  // namespace SnakeCollider

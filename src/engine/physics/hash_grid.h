// HashGrid: the contact pass's broad phase. Boxes are rebuilt into it every step, each in the
// one cell holding its centre (cells hashed into buckets, so the grid has no bounds); a query
// walks the cells its box covers, widened by the largest indexed box. Boxes far larger than
// the typical one sit on a side list every query looks at, so a few big trigger zones don't
// widen every query.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/bounds.h"

namespace engine {

class HashGrid {
 public:
  // Rebuilds the index over `boxes` (all finite), each with a bit mask of the caller's (its
  // layer, say); the storage is reused from step to step.
  void Build(std::span<const Bounds> boxes, std::span<const uint32_t> masks);
  // Calls visit(index) once for every box whose mask shares a bit with `mask` and that may
  // intersect `box` (a superset: the caller tests), in no particular order. The mask test
  // comes first, on data the walk reads in order anyway.
  template <class Visit>
  void Query(const Bounds& box, uint32_t mask, Visit&& visit);

  float cellSize() const { return cellSize_; }

 private:
  struct Cell {
    int32_t x, y, z;
  };
  // Cell coordinates are clamped well inside int32, so a far-away box cannot overflow them.
  static constexpr float kCellLimit = 1 << 28;

  int32_t CellAxis(float v) const {
    // A floor by hand: the library call is a measurable share of a 12,000-box rebuild.
    float f = std::clamp(v * inverseCell_, -kCellLimit, kCellLimit);
    int32_t i = static_cast<int32_t>(f);
    return f < static_cast<float>(i) ? i - 1 : i;
  }
  Cell CellOf(Vector3 p) const { return {CellAxis(p.x), CellAxis(p.y), CellAxis(p.z)}; }
  uint32_t BucketOf(int32_t x, int32_t y, int32_t z) const {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    return h & bucketMask_;
  }
  bool Fresh(uint32_t i) {
    if (seen_[i] == query_) return false;
    seen_[i] = query_;
    return true;
  }
  void NextQuery();

  std::span<const Bounds> boxes_;
  float cellSize_ = 1;
  float inverseCell_ = 1;
  float reach_ = 0;  // the largest half-extent among the boxes in the cells
  uint32_t bucketMask_ = 0;
  std::vector<uint32_t> bucketStart_;  // bucket b holds entries_[bucketStart_[b] .. bucketStart_[b + 1])
  std::vector<uint32_t> cursor_;
  struct Item {
    uint32_t index;
    uint32_t mask;
  };
  std::vector<Item> entries_;
  std::vector<uint32_t> bucketOf_;
  std::vector<Item> large_;
  std::vector<uint32_t> seen_;  // per box: the query that last visited it
  uint32_t query_ = 0;
  std::vector<float> scratch_;
};

template <class Visit>
void HashGrid::Query(const Bounds& box, uint32_t mask, Visit&& visit) {
  if (boxes_.empty()) return;
  NextQuery();
  // A small slack keeps rounding at cell borders from losing a box that just touches.
  float widen = reach_ + cellSize_ * 0.01f;
  Cell lo = CellOf(box.min() - Vector3(widen, widen, widen));
  Cell hi = CellOf(box.max() + Vector3(widen, widen, widen));
  double cells = (double(hi.x) - lo.x + 1) * (double(hi.y) - lo.y + 1) * (double(hi.z) - lo.z + 1);
  if (cells > double(entries_.size())) {
    // A query wider than the whole population: a plain walk is cheaper than the cells.
    for (const Item& e : entries_)
      if (e.mask & mask) visit(e.index);
  } else {
    for (int32_t x = lo.x; x <= hi.x; ++x)
      for (int32_t y = lo.y; y <= hi.y; ++y)
        for (int32_t z = lo.z; z <= hi.z; ++z) {
          uint32_t b = BucketOf(x, y, z);
          for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k) {
            const Item& e = entries_[k];
            if ((e.mask & mask) && Fresh(e.index)) visit(e.index);
          }
        }
  }
  for (const Item& e : large_)
    if (e.mask & mask) visit(e.index);
}

}  // namespace engine

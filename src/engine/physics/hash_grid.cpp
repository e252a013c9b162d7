// HashGrid: cell size from the typical box, counting sort into hashed buckets.
#include "engine/physics/hash_grid.h"

#include <algorithm>

namespace engine {

namespace {
constexpr uint32_t kNone = UINT32_MAX;
constexpr size_t kMedianSamples = 255;

float MaxHalf(const Bounds& b) { return std::max({b.extents.x, b.extents.y, b.extents.z}); }
}  // namespace

void HashGrid::NextQuery() {
  if (++query_ == 0) {  // the stamp wrapped: old stamps could match new queries
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
}

void HashGrid::Build(std::span<const Bounds> boxes, std::span<const uint32_t> masks) {
  boxes_ = boxes;
  const size_t n = boxes.size();
  large_.clear();
  entries_.clear();
  if (seen_.size() < n) seen_.resize(n, 0);
  if (n == 0) return;
  bucketOf_.resize(n);

  // Cells four times the median box (from an even sample): a typical box then sits in one
  // cell and a query touches only a handful. The span of the whole set bounds it from below,
  // for sets of points.
  const size_t stride = n / kMedianSamples + 1;
  scratch_.clear();
  for (size_t i = 0; i < n; i += stride) scratch_.push_back(MaxHalf(boxes[i]));
  std::nth_element(scratch_.begin(), scratch_.begin() + scratch_.size() / 2, scratch_.end());
  float median = scratch_[scratch_.size() / 2];
  Vector3 lo = boxes[0].center, hi = boxes[0].center;
  for (size_t i = 1; i < n; ++i) {
    Vector3 c = boxes[i].center;
    for (int k = 0; k < 3; ++k) {
      lo[k] = c[k] < lo[k] ? c[k] : lo[k];
      hi[k] = c[k] > hi[k] ? c[k] : hi[k];
    }
  }
  Vector3 span = hi - lo;
  cellSize_ = std::max({4.0f * median, span.x / 1024.0f, span.y / 1024.0f, span.z / 1024.0f, 1e-4f});
  inverseCell_ = 1.0f / cellSize_;

  uint32_t buckets = 16;
  while (buckets < n) buckets <<= 1;
  bucketMask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);

  reach_ = 0;
  for (size_t i = 0; i < n; ++i) {
    float half = MaxHalf(boxes[i]);
    if (half > cellSize_) {
      large_.push_back({static_cast<uint32_t>(i), masks[i]});
      bucketOf_[i] = kNone;
      continue;
    }
    reach_ = std::max(reach_, half);
    Cell c = CellOf(boxes[i].center);
    uint32_t b = BucketOf(c.x, c.y, c.z);
    bucketOf_[i] = b;
    ++bucketStart_[b + 1];
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  entries_.resize(bucketStart_[buckets]);
  // Fill through a copy of the starts, leaving bucketStart_ intact for queries.
  cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  for (size_t i = 0; i < n; ++i)
    if (bucketOf_[i] != kNone) entries_[cursor_[bucketOf_[i]]++] = {static_cast<uint32_t>(i), masks[i]};
}

}  // namespace engine

// TrailRibbons: records where every enrolled TrailRenderer's object has been and turns the
// recent path into ribbons that face the camera and fade from the start colour to the end
// colour over the trail's time. GL-free; all trails come out as one list of triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/world_vertices.h"

namespace engine {

class Frustum;
class TrailRenderer;

class TrailRibbons {
 public:
  // Points closer than this to the last one are not laid (the head still follows).
  static constexpr float kMinPointDistance = 0.15f;
  // A cap per trail keeps ten thousand trails within software GL's reach.
  static constexpr size_t kMaxPoints = 10;
  // A ribbon narrower than this on screen is drawn as its stand-in: one triangle from the
  // head's width to a point at the oldest point.
  static constexpr float kStandInPixels = 1.0f;
  // At most about this many triangles of full ribbons in one frame: past it the narrowest on
  // screen draw their stand-ins too (a thousand trails made at once near the camera).
  static constexpr int32_t kFullRibbonTriangles = 6000;

  // Records this frame's positions at game time `now` and rebuilds the ribbons; with a
  // frustum, trails whose recent path lies outside it are recorded but not built.
  void Update(double now, const ViewAxes& view, const Frustum* frustum = nullptr);
  const std::vector<ColoredVertex>& vertices() const { return vertices_; }
  // Hands this frame's vertices over to `out` (whose old contents come back here, to be
  // cleared by the next Update): no copy of a list that runs to tens of thousands.
  void SwapVertices(std::vector<ColoredVertex>& out) { out.swap(vertices_); }
  size_t trailCount() const { return trails_.size(); }

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  // The recent points of one trail, oldest first, in a fixed ring inside the trail: no
  // allocation per point, and a trail's points sit together in memory.
  class PointRing {
   public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    void clear() { count_ = 0; }
    const Point& at(size_t i) const { return items_[(first_ + i) % kCapacity]; }
    const Point& front() const { return items_[first_]; }
    const Point& back() const { return at(count_ - 1); }
    void pop_front() {
      first_ = (first_ + 1) % kCapacity;
      --count_;
    }
    void push_back(const Point& p) {
      if (count_ == kCapacity) pop_front();
      items_[(first_ + count_) % kCapacity] = p;
      ++count_;
    }

   private:
    static constexpr size_t kCapacity = kMaxPoints + 1;
    Point items_[kCapacity];
    size_t first_ = 0;
    size_t count_ = 0;
  };
  struct Trail {
    ObjectId renderer;
    int32_t clearCount = 0;
    uint32_t enableCount = 0;
    uint64_t seenFrame = 0;
    PointRing points;  // oldest first
  };

  // The trail kept for `renderer`, made when there is none.
  Trail& TrailOf(const TrailRenderer& renderer);
  void Record(Trail& trail, const TrailRenderer& renderer, Vector3 head, double now);
  // Builds the trail's ribbon, or its stand-in.
  void Emit(const Trail& trail, const TrailRenderer& renderer, const Vector3& head, double now, const ViewAxes& view,
            bool standIn);
  // A trail in view this frame, waiting for its triangles to be counted.
  struct Visible {
    size_t trail;
    const TrailRenderer* renderer;
    Vector3 head;
    float pixels;  // the ribbon's width on screen
  };
  std::vector<Visible> visible_;

  // The trails side by side, found through the renderer's slot in the object registry (its id's
  // index): slotOf_[index] is the trail's place in trails_ plus one, 0 for none.
  std::vector<Trail> trails_;
  std::vector<uint32_t> slotOf_;
  std::vector<ColoredVertex> vertices_;
  uint64_t frame_ = 0;
};

}  // namespace engine

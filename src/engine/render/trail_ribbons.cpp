// Trail recording and ribbon building.
#include "engine/render/trail_ribbons.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_batch.h"

namespace engine {

namespace {
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Color::LerpUnclamped's arithmetic, inline: ten thousand trails fade a colour each a frame.
inline Color Fade(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

TrailRibbons::Trail& TrailRibbons::TrailOf(const TrailRenderer& renderer) {
  const ObjectId id = renderer.id();
  if (id.index >= slotOf_.size()) slotOf_.resize(std::max<size_t>(id.index + 1, slotOf_.size() * 2), 0);
  uint32_t& slot = slotOf_[id.index];
  if (slot != 0) {
    Trail& held = trails_[slot - 1];
    if (held.renderer == id) return held;
    // The slot's last owner is gone and this renderer reuses it: its trail starts afresh.
    held = Trail{};
    held.renderer = id;
    return held;
  }
  trails_.emplace_back().renderer = id;
  slot = static_cast<uint32_t>(trails_.size());
  return trails_.back();
}

void TrailRibbons::Update(double now, const ViewAxes& view, const Frustum* frustum) {
  ++frame_;
  vertices_.clear();
  visible_.clear();
  int64_t fullTriangles = 0;
  // How many trails this frame has seen: when that is all of them, none is to be forgotten
  // and the walk over every trail below (a cache line each) is not needed.
  size_t seen = 0;
  const std::vector<Renderer*> enrolled = Renderer::Enrolled(RendererKind::Trail);
  for (size_t i = 0, n = enrolled.size(); i < n; ++i) {
    // Renderers and transforms lie apart in memory: ask for them a few trails ahead.
    if (i + 8 < n) __builtin_prefetch(enrolled[i + 8]);
    if (i + 4 < n) {
      const Renderer* ahead = enrolled[i + 4];
      ahead->objectTransform().Prefetch();
      // Its trail too (kept apart from the renderer, a few cache lines long): the header, the
      // ring's ends and the points the walk reads.
      const uint32_t index = ahead->id().index;
      if (index < slotOf_.size())
        if (const uint32_t slot = slotOf_[index]; slot != 0 && slot <= trails_.size()) {
          const char* at = reinterpret_cast<const char*>(&trails_[slot - 1]);
          for (size_t line = 0; line < sizeof(Trail); line += 64) __builtin_prefetch(at + line);
        }
    }
    auto* tr = static_cast<TrailRenderer*>(enrolled[i]);
    Trail& trail = TrailOf(*tr);
    // A pooled object back in play, or a cleared trail, starts without its old path.
    if (trail.clearCount != tr->clearCount() || trail.enableCount != tr->enableCount()) {
      trail.points.clear();
      trail.clearCount = tr->clearCount();
      trail.enableCount = tr->enableCount();
    }
    if (trail.seenFrame != frame_) ++seen;
    trail.seenFrame = frame_;
    const Vector3 head = tr->objectTransform().position();
    Record(trail, *tr, head, now);
    if (trail.points.empty() || tr->time() <= 0.0f || tr->width() <= 0.0f) continue;
    if (frustum) {
      // The sphere through the head and the oldest point holds the whole recent path.
      const Vector3 tail = trail.points.front().position;
      const float reach = Vector3::Distance(head, tail) * 0.5f + tr->width() + 1.0f;
      if (!frustum->Intersects((head + tail) * 0.5f, reach)) continue;
    }
    float pixels = 1e9f;
    if (view.pixelsPerUnit > 0) pixels = tr->width() * view.pixelsPerUnit / std::max(Vector3::Distance(view.eye, head), 1e-3f);
    if (pixels >= kStandInPixels) fullTriangles += 2 * static_cast<int64_t>(trail.points.size());
    visible_.push_back({static_cast<size_t>(&trail - trails_.data()), tr, head, pixels});
  }
  if (fullTriangles > kFullRibbonTriangles && view.pixelsPerUnit > 0) {
    // Over the budget: the widest on screen keep their ribbons while it lasts.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.pixels > b.pixels; });
    int64_t left = kFullRibbonTriangles;
    for (Visible& v : visible_) {
      if (v.pixels < kStandInPixels) break;
      const int64_t triangles = 2 * static_cast<int64_t>(trails_[v.trail].points.size());
      if (triangles <= left) {
        left -= triangles;
      } else {
        left = 0;
        v.pixels = 0;
      }
    }
  }
  for (const Visible& v : visible_) Emit(trails_[v.trail], *v.renderer, v.head, now, view, v.pixels < kStandInPixels);
  // Trails not drawn this frame (disabled or destroyed) are forgotten: the last trail takes
  // the place of each one that goes.
  if (seen == trails_.size()) return;
  for (size_t i = 0; i < trails_.size();) {
    if (trails_[i].seenFrame == frame_) {
      ++i;
      continue;
    }
    slotOf_[trails_[i].renderer.index] = 0;
    if (i + 1 < trails_.size()) {
      trails_[i] = trails_.back();
      slotOf_[trails_[i].renderer.index] = static_cast<uint32_t>(i + 1);
    }
    trails_.pop_back();
  }
}

void TrailRibbons::Record(Trail& trail, const TrailRenderer& renderer, Vector3 head, double now) {
  // Points sit in time order, so expiry stops at the first young one: with a life of 0.5 at time
  // 10.0, those laid before 9.5 go.
  const double life = renderer.time();
  while (!trail.points.empty() && now - trail.points.front().time > life) trail.points.pop_front();
  if (!renderer.emitting()) return;
  if (trail.points.empty() || Vector3::Distance(trail.points.back().position, head) >= kMinPointDistance)
    trail.points.push_back({head, now});
  while (trail.points.size() > kMaxPoints) trail.points.pop_front();
}

void TrailRibbons::Emit(const Trail& trail, const TrailRenderer& renderer, const Vector3& head, double now,
                        const ViewAxes& view, bool standIn) {
  const Color tint = renderer.material() ? renderer.material()->color() : Color::white();
  const float life = renderer.time();
  // A ribbon under a pixel wide shows neither bends nor taper: its stand-in is one triangle
  // from the head's width to a point at the oldest point, with the same fade.
  if (standIn) {
    // The oldest point that is not at the head.
    size_t k = 0;
    while (k < trail.points.size() && (trail.points.at(k).position - head).sqrMagnitude() < 1e-8f) ++k;
    if (k == trail.points.size()) return;
    const Point& tail = trail.points.at(k);
    const Vector3 side = Vector3::Cross(head - tail.position, view.eye - head).normalized();
    const float half = renderer.width() * 0.5f;
    const Color headColor = Times(renderer.startColor(), tint);
    const float t = std::clamp(static_cast<float>(now - tail.time) / life, 0.0f, 1.0f);
    const Color tailColor = Times(Fade(renderer.startColor(), renderer.endColor(), t), tint);
    vertices_.push_back({head - side * half, headColor});
    vertices_.push_back({head + side * half, headColor});
    vertices_.push_back({tail.position, tailColor});
    return;
  }
  // The path from the newest point (the head, now) back to the oldest.
  struct Sample {
    Vector3 p;
    float age;
  };
  Sample samples[kMaxPoints + 1];
  size_t n = 0;
  samples[n++] = {head, 0.0f};
  for (size_t k = trail.points.size(); k-- > 0 && n < kMaxPoints + 1;) {
    const Point& point = trail.points.at(k);
    if (Vector3::Distance(point.position, samples[n - 1].p) < 1e-4f) continue;
    samples[n++] = {point.position, static_cast<float>(now - point.time)};
  }
  if (n < 2) return;
  Vector3 prevL, prevR;
  Color prevC;
  for (size_t i = 0; i < n; ++i) {
    Vector3 along = i + 1 < n ? samples[i].p - samples[i + 1].p : samples[i - 1].p - samples[i].p;
    Vector3 side = Vector3::Cross(along, view.eye - samples[i].p).normalized();
    const float t = std::clamp(samples[i].age / life, 0.0f, 1.0f);
    const float half = renderer.width() * 0.5f * (1.0f - 0.6f * t);
    const Color c = Times(Fade(renderer.startColor(), renderer.endColor(), t), tint);
    Vector3 l = samples[i].p - side * half, r = samples[i].p + side * half;
    if (i > 0) {
      vertices_.insert(vertices_.end(), {{prevL, prevC}, {prevR, prevC}, {r, c}, {prevL, prevC}, {r, c}, {l, c}});
    }
    prevL = l;
    prevR = r;
    prevC = c;
  }
}

}  // namespace engine

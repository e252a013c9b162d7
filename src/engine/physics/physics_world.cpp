// The contact pass (gather, broad phase, narrow phase, enter/stay/exit delivery) and the
// physics queries.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// A bucket's key: the layer and the one partner its colliders ignore.
uint64_t BucketKey(uint8_t layer, uint32_t soleIgnored) { return (uint64_t{layer} << 32) | soleIgnored; }

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

uint32_t SerialOf(const Collider& c) { return c.id().serial; }

bool ValidLayer(int32_t layer) { return layer >= 0 && layer < 32; }

bool InMask(int32_t layerMask, int32_t layer) { return (static_cast<uint32_t>(layerMask) >> (layer & 31)) & 1u; }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Takes `partner` off `from`'s list of ignored partners (and the list off the map once empty).
void DropPartner(std::unordered_map<uint32_t, std::vector<uint32_t>>& partners, uint32_t from, uint32_t partner) {
  auto it = partners.find(from);
  if (it == partners.end()) return;
  std::vector<uint32_t>& list = it->second;
  if (auto at = std::find(list.begin(), list.end(), partner); at != list.end()) {
    *at = list.back();
    list.pop_back();
  }
  if (list.empty()) partners.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld() { std::fill(std::begin(layerMask_), std::end(layerMask_), ~0u); }

PhysicsWorld::~PhysicsWorld() {
  // Colliders normally leave before the world goes; any left behind must not point back.
  for (Collider* c : colliders_) c->bookkeeping_.index = -1;
}

// --- Registration ---------------------------------------------------------------------------

PhysicsWorld::Proxy PhysicsWorld::ProxyOf(Collider& c) {
  const uint32_t serial = SerialOf(c);
  uint32_t sole = 0;
  if (c.bookkeeping_.ignoredPairs != 0)
    if (auto it = ignorePartners_.find(serial); it != ignorePartners_.end() && it->second.size() == 1)
      sole = it->second[0];
  const ColliderShape& shape = c.shape_;
  const uint8_t layer = static_cast<uint8_t>(c.gameObject().layer() & 31);
  return {&c.transform(),
          serial,
          sole,
          shape.extent.x,
          layer,
          c.isTrigger_,
          c.bookkeeping_.ignoredPairs != 0,
          c.bookkeeping_.warnedNotFinite,
          shape.kind,
          shape.center.x == 0 && shape.center.y == 0 && shape.center.z == 0,
          BucketOf(layer, sole)};
}

uint16_t PhysicsWorld::BucketOf(uint8_t layer, uint32_t soleIgnored) {
  if (soleIgnored == 0) return layer;
  const uint64_t key = BucketKey(layer, soleIgnored);
  if (auto it = bucketOf_.find(key); it != bucketOf_.end()) return it->second;
  if (kLayerBuckets + bucketOf_.size() >= kMaxBuckets) {
    // Most of the partners named so far are normally gone: number the ones still in the world
    // again. Should they fill every bucket, the rest share their layer's runs.
    bucketOf_.clear();
    for (Proxy& p : proxies_) {
      if (p.soleIgnored == 0) continue;
      if (kLayerBuckets + bucketOf_.size() >= kMaxBuckets) {
        p.bucket = p.layer;
        continue;
      }
      auto [it, made] =
          bucketOf_.try_emplace(BucketKey(p.layer, p.soleIgnored), static_cast<uint16_t>(kLayerBuckets + bucketOf_.size()));
      p.bucket = it->second;
    }
    if (auto it = bucketOf_.find(key); it != bucketOf_.end()) return it->second;
    if (kLayerBuckets + bucketOf_.size() >= kMaxBuckets) return layer;
  }
  const uint16_t bucket = static_cast<uint16_t>(kLayerBuckets + bucketOf_.size());
  bucketOf_.emplace(key, bucket);
  return bucket;
}

PhysicsWorld::ProxyDetail PhysicsWorld::DetailOf(Collider& c) { return {&c.gameObject(), c.shape_}; }

void PhysicsWorld::CountTrigger(const Proxy& p, int delta) {
  if (p.trigger) triggerLayers_[p.layer] += static_cast<uint32_t>(delta);
}

void PhysicsWorld::Register(Collider& c) {
  if (c.inWorld()) return;
  c.bookkeeping_.index = static_cast<int32_t>(colliders_.size());
  colliders_.push_back(&c);
  proxies_.push_back(ProxyOf(c));
  details_.push_back(DetailOf(c));
  CountTrigger(proxies_.back(), +1);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.inWorld()) return;
  size_t i = static_cast<size_t>(c.bookkeeping_.index);
  if (i >= colliders_.size() || colliders_[i] != &c) return;
  c.bookkeeping_.warnedNotFinite = proxies_[i].warnedNotFinite;
  CountTrigger(proxies_[i], -1);
  colliders_[i] = colliders_.back();
  proxies_[i] = proxies_.back();
  details_[i] = details_.back();
  colliders_[i]->bookkeeping_.index = static_cast<int32_t>(i);
  colliders_.pop_back();
  proxies_.pop_back();
  details_.pop_back();
  c.bookkeeping_.index = -1;
}

void PhysicsWorld::Refresh(Collider& c) {
  size_t i = static_cast<size_t>(c.bookkeeping_.index);
  if (!c.inWorld() || i >= colliders_.size() || colliders_[i] != &c) return;
  bool warned = proxies_[i].warnedNotFinite;
  CountTrigger(proxies_[i], -1);
  proxies_[i] = ProxyOf(c);
  details_[i] = DetailOf(c);
  proxies_[i].warnedNotFinite = warned;
  CountTrigger(proxies_[i], +1);
}

void PhysicsWorld::Forget(Collider& c) {
  Unregister(c);
  if (c.bookkeeping_.ignoredPairs == 0) return;
  // The other side's count stays as it was: it only gates a look-up, and serials are never
  // reused, so nothing can match the erased keys again anyway.
  const uint32_t serial = SerialOf(c);
  if (auto it = ignorePartners_.find(serial); it != ignorePartners_.end()) {
    std::vector<uint32_t> others = std::move(it->second);
    ignorePartners_.erase(it);
    for (uint32_t other : others) {
      ignoredPairs_.erase(PairKey(serial, other));
      DropPartner(ignorePartners_, other, serial);
    }
  }
  c.bookkeeping_.ignoredPairs = 0;
}

// --- Filters --------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " must be in 0..31");
    return;
  }
  if (ignore) {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  } else {
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int32_t a, int32_t b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("GetIgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " must be in 0..31");
    return false;
  }
  return !LayersCollide(a, b);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  const uint32_t sa = SerialOf(a), sb = SerialOf(b);
  uint64_t key = PairKey(sa, sb);
  if (ignore) {
    if (!ignoredPairs_.insert(key).second) return;
    ++a.bookkeeping_.ignoredPairs;
    ++b.bookkeeping_.ignoredPairs;
    ignorePartners_[sa].push_back(sb);
    ignorePartners_[sb].push_back(sa);
  } else {
    if (!ignoredPairs_.erase(key)) return;
    if (a.bookkeeping_.ignoredPairs) --a.bookkeeping_.ignoredPairs;
    if (b.bookkeeping_.ignoredPairs) --b.bookkeeping_.ignoredPairs;
    DropPartner(ignorePartners_, sa, sb);
    DropPartner(ignorePartners_, sb, sa);
  }
  Refresh(a);
  Refresh(b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(PairKey(SerialOf(a), SerialOf(b))) != 0;
}

// --- Contact pass ---------------------------------------------------------------------------

void PhysicsWorld::Step() {
  if (inPass_) {
    Log::Warning("PhysicsWorld::Step called from inside a trigger callback; ignored");
    return;
  }
  inPass_ = true;
  Gather();
  candidates_.clear();
  switch (broadPhase_) {
    case BroadPhase::Auto:
      // A trigger costs a look at every run, against the grid's rebuild of every entry, which
      // costs a few run tests each.
      if (uint64_t(triggerEntries_.size()) * runCount_ <= 4 * uint64_t(entries_.size())) {
        FindWithRuns();
      } else {
        FindWithGrid();
      }
      break;
    case BroadPhase::Grid: FindWithGrid(); break;
    case BroadPhase::Runs: FindWithRuns(); break;
    case BroadPhase::AllPairs: FindAllPairs(); break;
  }
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
  Deliver();
  inPass_ = false;
}

inline const PhysicsWorld::Proxy& PhysicsWorld::ProxyAt(uint32_t entry) const { return proxies_[entries_[entry].proxy]; }

namespace {

// The bounds of a sphere of `localRadius` at world `point` under the world `scale`: its radius
// grows with the largest axis of the scale.
inline Bounds SphereAt(const Vector3& point, const Vector3& scale, float localRadius) {
  const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const float radius = localRadius * largest;
  Bounds b;
  b.center = point;
  b.extents = {radius, radius, radius};
  return b;
}

// A sphere collider of `localRadius` on a transform at the scene root, where local is world and
// the parent's scale is one: the arithmetic of ShapeInFrame with the root frame, without the
// frame. `center` is read only for a sphere off its object's origin.
inline Bounds RootSphereBounds(const Transform& t, float localRadius, bool centred, const Vector3& center) {
  Vector3 point = t.localPosition();
  const Vector3 scale = t.localScale();
  if (!centred) point += t.localRotation() * Vector3::Scale(scale, center);
  return SphereAt(point, scale, localRadius);
}

// A sphere collider under a parent whose frame is `frame`: ShapeInFrame's arithmetic for a
// sphere, written straight into the bounds (the food on the floor, the hosts' zones).
inline Bounds SphereBoundsInFrame(const Transform& t, float localRadius, const Vector3& center, const ParentFrame& frame) {
  Vector3 local = t.localPosition();
  if (center.x != 0 || center.y != 0 || center.z != 0) local += t.localRotation() * Vector3::Scale(t.localScale(), center);
  const Vector3 point = frame.parent ? frame.Apply(local) : local;
  return SphereAt(point, Vector3::Scale(frame.scale, t.localScale()), localRadius);
}

// Four floats in one register (GCC/Clang vector extension): lane-wise arithmetic and comparisons
// are exactly the scalar ones, lane by lane, so the bounds tests below answer as Intersects.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));

inline Lanes LoadLanes(const float* p) {
  Lanes l;
  std::memcpy(&l, p, sizeof l);
  return l;
}

inline void StoreLanes(float* p, Lanes l) { std::memcpy(p, &l, sizeof l); }

// A box's centre and half-size in the first three lanes, read straight from it (the last lane
// holds whatever follows in the box: the first half-size, the last one again).
static_assert(sizeof(Bounds) == 6 * sizeof(float), "the lanes read a box as six floats");
inline Lanes CentreLanes(const Bounds& b) { return LoadLanes(&b.center.x); }
inline Lanes HalfLanes(const Bounds& b) {
  const Lanes l = LoadLanes(&b.center.z);  // centre z, then the three half-sizes
  return __builtin_shufflevector(l, l, 1, 2, 3, 3);
}

// One bit per lane that is set in the mask (lane 0 in bit 0).
inline unsigned MaskBits(LaneMask m) {
#if defined(__SSE__)
  return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
  return (m[0] ? 1u : 0u) | (m[1] ? 2u : 0u) | (m[2] ? 4u : 0u) | (m[3] ? 8u : 0u);
#endif
}

}  // namespace

// Inline, with the corners in lanes: the gather adds every collider of a match to a run. Each
// bucket fills runs of its own, so a run holds one layer (a trigger passes over the runs of
// layers it does not reach, a searchlight over the food, a mouth over the planes, with one
// test) and, where its bucket has one, one sole partner.
template <class Corners>
inline void PhysicsWorld::AddToRun(uint32_t entry, Corners lo, Corners hi, const Proxy& p) {
  BucketRun& open = bucketRuns_[p.bucket];
  Run* r;
  if (open.stamp != gatherStamp_ || runs_[open.run].count == kRunLength) {  // the entry opens a run
    open = {gatherStamp_, runCount_++};
    r = &runs_[open.run];
    StoreLanes(r->min, lo);
    StoreLanes(r->max, hi);
    r->layers = 1u << p.layer;
    r->ignoredBy = p.soleIgnored;
    r->count = 0;
  } else {
    r = &runs_[open.run];
    if (r->ignoredBy != p.soleIgnored) r->ignoredBy = 0;  // a layer's run shared past kMaxBuckets
    const Lanes min = LoadLanes(r->min), max = LoadLanes(r->max);
    StoreLanes(r->min, lo < min ? lo : min);
    StoreLanes(r->max, hi > max ? hi : max);
  }
  runMembers_[size_t{open.run} * kRunLength + r->count++] = entry;
}

void PhysicsWorld::Gather() {
  boxShapes_.clear();
  triggerEntries_.clear();
  // A solid collider matters only to a trigger on a layer it collides with; the rest (most of
  // a fleet, typically) never get their pose computed.
  uint32_t reachable = 0;
  for (int32_t layer = 0; layer < 32; ++layer)
    if (triggerLayers_[layer] != 0) reachable |= layerMask_[layer];
  const size_t n = reachable == 0 ? 0 : proxies_.size();
  // Room for every collider, then each entry's columns written in place and the columns cut
  // to the entries made (growing back next step costs only the few left out).
  entries_.resize(n);
  boxes_.resize(n);
  if (bucketRuns_.size() < kLayerBuckets + bucketOf_.size()) bucketRuns_.resize(kLayerBuckets + bucketOf_.size());
  if (++gatherStamp_ == 0) {
    for (BucketRun& b : bucketRuns_) b.stamp = 0;
    gatherStamp_ = 1;
  }
  // Each bucket with entries has at most one run that is not full: the runs can never outgrow
  // this. The storage only grows, and runCount_ says how much of it this step fills.
  const size_t room = n / kRunLength + std::min(n, bucketRuns_.size());
  if (runs_.size() < room) {
    runs_.resize(room);
    runMembers_.resize(room * kRunLength);
  }
  runCount_ = 0;

  // Colliders under one parent that follow each other in the list share its frame, made once
  // for them. The columns are written through plain pointers: a byte store may alias anything,
  // vectors' own pointers included, which would have them reloaded after every store.
  ParentFrame frame(nullptr);
  Proxy* const proxies = proxies_.data();
  const ProxyDetail* const details = details_.data();
  Entry* const entries = entries_.data();
  Bounds* const boxes = boxes_.data();
  uint32_t present = 0;
  size_t m = 0;
  for (size_t k = 0; k < n; ++k) {
    // The transforms lie apart in memory: ask for the ones a few colliders ahead early.
    if (k + 16 < n) proxies[k + 16].transform->Prefetch();
    Proxy& p = proxies[k];
    if (!p.trigger && !((reachable >> p.layer) & 1u)) continue;
    // A sphere's world shape is exactly its bounds; only boxes keep a shape of their own. A
    // sphere at the root (the planes) needs no frame.
    Bounds bounds;
    bool box = false;
    if (p.kind == ColliderShape::Kind::Sphere && p.transform->knownAtRoot()) {
      bounds = RootSphereBounds(*p.transform, p.radius, p.centred, details[k].shape.center);
    } else if (p.kind == ColliderShape::Kind::Sphere) {
      const Transform& t = *p.transform;
      const Transform* parent = t.parent();
      if (parent != frame.parent) frame = ParentFrame(parent);
      bounds = SphereBoundsInFrame(t, p.radius, details[k].shape.center, frame);
    } else {
      const Transform& t = *p.transform;
      const Transform* parent = t.parent();
      if (parent != frame.parent) frame = ParentFrame(parent);
      const WorldShape shape = ShapeInFrame(details[k].shape, t, frame);
      bounds = shape.bounds;
      if (shape.kind == WorldShape::Kind::Box && bounds.finite()) {
        box = true;
        boxShapes_.push_back(shape);
      }
    }
    // The corners, and the finite test of all six values at once: x - x is 0 for a finite x
    // and NaN for an infinite or NaN one.
    const Lanes centre = {bounds.center.x, bounds.center.y, bounds.center.z, 0.0f};
    const Lanes half = {bounds.extents.x, bounds.extents.y, bounds.extents.z, 0.0f};
    if (MaskBits((centre - centre) + (half - half) == 0.0f) != 0xfu) {
      if (!p.warnedNotFinite)
        Log::Warning("the collider of \"" + details[k].object->name() + "\" has a non-finite pose or size; left out of contacts");
      p.warnedNotFinite = true;
      continue;
    }
    if (p.warnedNotFinite) p.warnedNotFinite = false;
    entries[m] = {static_cast<uint32_t>(k), box ? static_cast<uint32_t>(boxShapes_.size() - 1) : kNoBoxShape};
    boxes[m] = bounds;
    if (p.trigger) triggerEntries_.push_back(static_cast<uint32_t>(m));
    AddToRun(static_cast<uint32_t>(m), centre - half, centre + half, p);
    present |= 1u << p.layer;
    ++m;
  }
  presentLayers_ = present;
  entries_.resize(m);
  boxes_.resize(m);
}

template <class Search>
void PhysicsWorld::FromEachTrigger(Search&& search) {
  for (const uint32_t i : triggerEntries_) {
    const Proxy& trigger = ProxyAt(i);
    const uint32_t reach = layerMask_[trigger.layer];
    if (!(reach & presentLayers_)) continue;
    const uint32_t serial = trigger.serial;
    const Bounds& box = boxes_[i];
    // Calls back with every entry j the search finds on the trigger's layers.
    search(box, reach, serial, [&](uint32_t j) {
      // Two triggers find each other twice; the one with the lower serial keeps the pair.
      const Proxy& other = ProxyAt(j);
      if (other.trigger && other.serial <= serial) return;
      if (box.Intersects(boxes_[j])) Consider(i, j);
    });
  }
}

void PhysicsWorld::FindWithGrid() {
  // Every collider goes into the grid and only triggers query it: solid pairs never report,
  // so they are never even looked at.
  gridMasks_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) gridMasks_[i] = 1u << ProxyAt(static_cast<uint32_t>(i)).layer;
  grid_.Build(boxes_, gridMasks_);
  FromEachTrigger([&](const Bounds& box, uint32_t reach, uint32_t, auto&& found) { grid_.Query(box, reach, found); });
}

void PhysicsWorld::FindWithRuns() {
  const uint32_t runCount = runCount_;
  const Bounds* const boxes = boxes_.data();
  const uint32_t* const members = runMembers_.data();
  FromEachTrigger([&](const Bounds& box, uint32_t reach, uint32_t serial, auto&& found) {
    const Lanes centre = CentreLanes(box), half = HalfLanes(box);
    const Lanes lo = centre - half, hi = centre + half;
    for (uint32_t r = 0; r < runCount; ++r) {
      const Run& run = runs_[r];
      // Every pair the run could give would be dropped as ignored.
      if (!(run.layers & reach) || run.ignoredBy == serial) continue;
      if (MaskBits((lo > LoadLanes(run.max)) | (hi < LoadLanes(run.min))) & 7u) continue;
      // The run is of one layer in reach: only the bounds are left to look at.
      const uint32_t* const entry = members + size_t{r} * kRunLength;
      for (uint32_t k = 0; k < run.count; ++k)
        if (box.Intersects(boxes[entry[k]])) found(entry[k]);
    }
  });
}

void PhysicsWorld::FindAllPairs() {
  const uint32_t n = static_cast<uint32_t>(entries_.size());
  for (uint32_t i = 0; i < n; ++i) {
    const Proxy& a = ProxyAt(i);
    for (uint32_t j = i + 1; j < n; ++j) {
      const Proxy& b = ProxyAt(j);
      if ((a.trigger || b.trigger) && (layerMask_[a.layer] & (1u << b.layer)) && boxes_[i].Intersects(boxes_[j]))
        Consider(i, j);
    }
  }
}

// The rest of the filters and the exact test, for a pair whose layers collide and whose
// bounds meet, with at least one trigger.
void PhysicsWorld::Consider(uint32_t i, uint32_t j) {
  const Proxy& a = ProxyAt(i);
  const Proxy& b = ProxyAt(j);
  // An object's own colliders never pair with each other.
  if (details_[entries_[i].proxy].object == details_[entries_[j].proxy].object) return;
  // The exact test before the ignore look-up: it is the cheaper of the two filters.
  if (!Overlaps(ShapeOf(i), ShapeOf(j))) return;
  if (a.ignores && b.ignores && Ignored(a, b)) return;
  if (a.serial < b.serial) {
    candidates_.push_back({PairKey(a.serial, b.serial), i, j});
  } else {
    candidates_.push_back({PairKey(a.serial, b.serial), j, i});
  }
}

WorldShape PhysicsWorld::ShapeOf(uint32_t entry) const {
  const Entry& e = entries_[entry];
  if (e.boxShape != kNoBoxShape) return boxShapes_[e.boxShape];
  return WorldShape::Sphere(boxes_[entry].center, boxes_[entry].extents.x);
}

// A sole partner is exact or, after that partner was destroyed, names a serial no live
// collider has: either way the comparison answers as the look-up would.
bool PhysicsWorld::Ignored(const Proxy& a, const Proxy& b) const {
  if (a.soleIgnored) return a.soleIgnored == b.serial;
  if (b.soleIgnored) return b.soleIgnored == a.serial;
  return ignoredPairs_.count(PairKey(a.serial, b.serial)) != 0;
}

bool PhysicsWorld::Send(Pair& p, int side, TriggerEvent event) {
  Collider* self = side == 0 ? p.a.Get() : p.b.Get();
  Collider* other = side == 0 ? p.b.Get() : p.a.Get();
  if (!self || !other) return false;
  if (event != TriggerEvent::Exit && (!self->inWorld() || !other->inWorld())) return false;
  Engine::Get().scene().SendTrigger(self->gameObject(), event, *other);
  return true;
}

// Order: every exit, then every enter, then every stay; within each, pairs by ascending
// (lower serial, higher serial), and in a pair the lower-serial side first. Callbacks may
// destroy, deactivate, create or move anything: pairs hold Refs, each callback re-resolves
// them, and objects are only freed at the end of the frame.
void PhysicsWorld::Deliver() {
  exits_.clear();
  stays_.clear();
  entering_.clear();
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < candidates_.size()) {
    if (j == candidates_.size() || (i < contacts_.size() && contacts_[i].key < candidates_[j].key)) {
      exits_.push_back(i++);
    } else if (i == contacts_.size() || candidates_[j].key < contacts_[i].key) {
      const Candidate& c = candidates_[j++];
      entering_.push_back(
          {c.key, Ref<Collider>(colliders_[entries_[c.a].proxy]), Ref<Collider>(colliders_[entries_[c.b].proxy])});
    } else {
      stays_.push_back(i++);
      ++j;
    }
  }

  next_.clear();
  for (size_t k : exits_) {
    Pair& p = contacts_[k];
    // A pair whose collider was destroyed leaves silently, for both sides.
    if (!p.a || !p.b) continue;
    for (int side = 0; side < 2; ++side)
      if (p.entered[side]) Send(p, side, TriggerEvent::Exit);
  }
  for (Pair& p : entering_) {
    for (int side = 0; side < 2; ++side) p.entered[side] = Send(p, side, TriggerEvent::Enter);
    if (p.entered[0] || p.entered[1]) next_.push_back(p);
  }
  for (size_t k : stays_) {
    Pair& p = contacts_[k];
    // A side that missed its enter (switched off when the pair began) gets it now instead.
    for (int side = 0; side < 2; ++side)
      if (Send(p, side, p.entered[side] ? TriggerEvent::Stay : TriggerEvent::Enter)) p.entered[side] = true;
    if (p.a && p.b) next_.push_back(p);
  }
  std::sort(next_.begin(), next_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  contacts_.swap(next_);
}

// --- Queries --------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask) {
  Vector3 dir = direction.normalized();
  if (!Finite(origin) || !Finite(dir) || dir.sqrMagnitude() == 0 || std::isnan(maxDistance) || maxDistance < 0)
    return false;
  bool any = false;
  float best = maxDistance;
  uint32_t bestSerial = 0;
  for (Collider* c : colliders_) {
    if (!InMask(layerMask, c->gameObject().layer())) continue;
    WorldShape shape = c->worldShape();
    if (!shape.bounds.finite()) continue;
    float distance;
    Vector3 normal;
    if (!RayHits(shape, origin, dir, best, distance, normal)) continue;
    // Equal distances go to the older collider, so a tie reads the same every run.
    uint32_t serial = SerialOf(*c);
    if (any && distance == best && serial > bestSerial) continue;
    any = true;
    best = distance;
    bestSerial = serial;
    hit.collider = c;
    hit.distance = distance;
    hit.normal = normal;
    hit.point = origin + dir * distance;
  }
  return any;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t layerMask) {
  std::vector<Collider*> out;
  if (!Finite(center) || !std::isfinite(radius)) return out;
  WorldShape probe = WorldShape::Sphere(center, std::max(radius, 0.0f));
  for (Collider* c : colliders_) {
    if (!InMask(layerMask, c->gameObject().layer())) continue;
    if (Overlaps(probe, c->worldShape())) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return SerialOf(*x) < SerialOf(*y); });
  return out;
}

}  // namespace engine

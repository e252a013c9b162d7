// PhysicsWorld: the colliders taking part this step, the layer collision matrix and the pairs
// told to ignore each other, the contact pass that turns overlaps into trigger enter, stay and
// exit callbacks once per fixed step, and the queries (ray casts, sphere overlaps).
#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ray.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/hash_grid.h"
#include "engine/physics/world_shape.h"

namespace engine {

class SceneObject;
class Transform;
enum class TriggerEvent;  // engine/core/scene.h

struct RaycastHit {
  Collider* collider = nullptr;  // valid for the current frame only; keep a Ref<Collider> beyond it
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

// How the contact pass finds candidate pairs. Grid hashes every collider into cells that the
// triggers look up; Runs tests each trigger against the bounds of runs of colliders of one layer
// and, for colliders that ignore one partner only, that partner (a fleet's planes, lying close
// around their host), which needs no index and wins when few triggers face many colliders; Auto
// picks between the two every step by those counts. AllPairs tests every pair; it exists to
// measure the others against and to check that all find the same contacts.
enum class BroadPhase { Auto, Grid, Runs, AllPairs };

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The contact pass: runs once after each fixed step's FixedUpdate.
  void Step();

  // The layer collision matrix (symmetric, layers 0..31, everything collides by default).
  void IgnoreLayerCollision(int32_t a, int32_t b, bool ignore = true);
  bool GetIgnoreLayerCollision(int32_t a, int32_t b) const;
  // A pair told to ignore each other never reports; one overlapping at the time gets its exit
  // in the next pass, as any pair that stops qualifying does.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // The nearest surface a ray enters within maxDistance, among colliders (triggers included)
  // on layers in layerMask. A collider the ray starts inside is not hit.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), int32_t layerMask = ~0);
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
               int32_t layerMask = ~0) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
  }
  // Colliders (triggers included) on layers in layerMask that overlap the sphere, oldest first.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int32_t layerMask = ~0);

  // Colliders taking part now, and trigger pairs overlapping after the last pass.
  size_t colliderCount() const { return colliders_.size(); }
  size_t contactCount() const { return contacts_.size(); }

  void SetBroadPhase(BroadPhase mode) { broadPhase_ = mode; }
  BroadPhase broadPhase() const { return broadPhase_; }

 private:
  friend class Collider;

  // A pair is named by its colliders' object serials, lower first: creation order, the same
  // from run to run, and never reused.
  struct Pair {
    uint64_t key;
    Ref<Collider> a, b;            // a has the lower serial
    bool entered[2] = {false, false};  // which side has been sent its enter
  };
  // What the pass reads of a collider taking part, side by side with colliders_, so the pass
  // walks one array instead of three objects per collider. Refresh keeps it current. Half a
  // cache line: the gather streams through every collider's record each step; the rest of
  // what the pass may need is in ProxyDetail.
  struct Proxy {
    Transform* transform;
    uint32_t serial;
    // The one collider it ignores, when it ignores just one (a plane and its host's
    // searchlight, say): the pair test is then a comparison instead of a look-up. 0 otherwise.
    uint32_t soleIgnored;
    float radius;  // a sphere's radius in its object's space
    uint8_t layer;
    bool trigger;
    bool ignores;  // named by some IgnoreCollision pair
    bool warnedNotFinite;
    ColliderShape::Kind kind;
    bool centred;  // the shape sits at the object's origin: placing it needs no rotation
    // The runs it is gathered into: its layer's (the layer's number) or, for a collider that
    // ignores one partner only, those of its layer and partner (from kLayerBuckets on).
    uint16_t bucket;
  };
  static_assert(sizeof(Proxy) <= 32, "the gather streams one record per collider: keep it small");
  // Read for boxes, off-centre shapes, pairs whose bounds meet and warnings only.
  struct ProxyDetail {
    SceneObject* object;
    ColliderShape shape;
  };
  // A collider as the pass sees it this step: its record (read again only for pairs whose
  // bounds meet) and, for a box, its world shape in boxShapes_. A sphere's world shape is
  // exactly its bounds.
  static constexpr uint32_t kNoBoxShape = UINT32_MAX;
  // An entry's record: the pair walks read a collider's trigger flag, layer and serial there
  // (only for the entries a search finds, so the gather writes no column of them).
  const Proxy& ProxyAt(uint32_t entry) const;
  struct Entry {
    uint32_t proxy;     // into proxies_ and colliders_, as they stand during the pass
    uint32_t boxShape;  // into boxShapes_, or kNoBoxShape
  };
  struct Candidate {
    uint64_t key;
    uint32_t a, b;  // entries, a with the lower serial
  };

  void Register(Collider& c);
  void Unregister(Collider& c);
  // The collider's settings, its object's layer or its ignored pairs changed.
  void Refresh(Collider& c);
  Proxy ProxyOf(Collider& c);
  static ProxyDetail DetailOf(Collider& c);
  // The collider is being destroyed: drop what names it beyond its pairs.
  void Forget(Collider& c);

  void Gather();
  // Runs search(box, layers, serial, found) for every trigger, which calls found(j) for each
  // entry it finds that may meet the trigger's box on those layers (the trigger's serial lets
  // it pass over runs that ignore the trigger); found applies the pair filters.
  template <class Search>
  void FromEachTrigger(Search&& search);
  void FindWithGrid();
  void FindWithRuns();
  void FindAllPairs();
  // Adds the entry just gathered, with its bounds' corners, to the open run of its bucket,
  // opening one every kRunLength entries of the bucket. Corners: the four-float lanes the
  // gather works in (a type of the source file).
  template <class Corners>
  void AddToRun(uint32_t entry, Corners lo, Corners hi, const Proxy& p);
  // The bucket of colliders on `layer` that ignore only `soleIgnored` (numbered on first use).
  uint16_t BucketOf(uint8_t layer, uint32_t soleIgnored);
  void Consider(uint32_t i, uint32_t j);
  void Deliver();
  // Sends one side of a pair its callback when both colliders are still in the world.
  bool Send(Pair& p, int side, TriggerEvent event);
  bool LayersCollide(int32_t a, int32_t b) const { return (layerMask_[a] >> b) & 1u; }
  bool Ignored(const Proxy& a, const Proxy& b) const;
  WorldShape ShapeOf(uint32_t entry) const;
  // Keeps triggerLayers_ in step with a proxy entering (+1) or leaving (-1) the world.
  void CountTrigger(const Proxy& p, int delta);

  std::vector<Collider*> colliders_;
  std::vector<Proxy> proxies_;  // parallel to colliders_
  std::vector<ProxyDetail> details_;  // parallel to colliders_
  uint32_t layerMask_[32];
  // Triggers in the world per layer: which solid layers any trigger can reach, without a walk.
  uint32_t triggerLayers_[32] = {};
  std::unordered_set<uint64_t> ignoredPairs_;
  // Each collider's partners in ignoredPairs_, by serial, so that forgetting a collider costs
  // its own pairs rather than a sweep of all of them.
  std::unordered_map<uint32_t, std::vector<uint32_t>> ignorePartners_;
  BroadPhase broadPhase_ = BroadPhase::Auto;
  bool inPass_ = false;

  // Per-step storage, reused so that a pass does not allocate once the scene has settled.
  std::vector<Entry> entries_;
  std::vector<Bounds> boxes_;     // entries' bounds, for the grid
  std::vector<WorldShape> boxShapes_;
  // Entries' layer bits, made for the grid when it is the broad phase of the step.
  std::vector<uint32_t> gridMasks_;
  uint32_t presentLayers_ = 0;
  std::vector<uint32_t> found_;
  static constexpr uint32_t kRunLength = 64;
  // Up to kRunLength entries of one bucket (below), in the order they were gathered; their
  // entries are in runMembers_ from run * kRunLength on.
  struct Run {
    alignas(16) float min[4];  // x, y, z; the fourth float is not used
    alignas(16) float max[4];
    uint32_t layers;  // the layer bit of its entries
    // The collider every entry of the run ignores as its sole partner, or 0: a run of a
    // fleet's planes never pairs with its own host's searchlight, so that one skips it whole.
    uint32_t ignoredBy;
    uint32_t count;
  };
  static constexpr uint32_t kNoRun = UINT32_MAX;
  std::vector<Run> runs_;  // the first runCount_ filled by the last gather
  std::vector<uint32_t> runMembers_;
  uint32_t runCount_ = 0;
  // Buckets: one per layer, then one per layer and sole partner, so that a fleet's planes
  // (which ignore their host's searchlight) fill runs of their own, lying close around the
  // host, that other searchlights pass over by their bounds and its own skips whole. Numbered
  // for good; renumbered from scratch once kMaxBuckets have been handed out (hosts come and go).
  static constexpr uint16_t kLayerBuckets = 32;
  static constexpr size_t kMaxBuckets = 4096;
  std::unordered_map<uint64_t, uint16_t> bucketOf_;  // layer << 32 | sole partner's serial
  // Each bucket's run being filled in this gather: valid when stamped with gatherStamp_.
  struct BucketRun {
    uint32_t stamp = 0;
    uint32_t run = kNoRun;
  };
  std::vector<BucketRun> bucketRuns_;
  uint32_t gatherStamp_ = 0;
  std::vector<uint32_t> triggerEntries_;  // the entries that are triggers, in order
  std::vector<Candidate> candidates_;
  HashGrid grid_;
  std::vector<Pair> contacts_;  // overlapping after the last pass, by key
  std::vector<Pair> entering_;
  std::vector<Pair> next_;
  std::vector<size_t> exits_, stays_;  // into contacts_
};

}  // namespace engine

// ComCollider: a circular collider for the screen-space collision grid. Each frame a trigger
// projects its centre and radius onto the screen through the main camera, tells the grid when
// its centre moved, and reports contacts that have ended. The grid reports overlaps; the
// collider turns them into enter, stay and exit callbacks for the components of its own object.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace SnakeCollider {

enum class Axis : int32_t { XY = 0, XZ = 1, YZ = 2 };

class ComCollider : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Fields in the design's order.
  Axis axis = Axis::XY;
  float radius = 0.5f;       // world units, before scaling
  engine::Vector3 center;    // offset of the circle's centre from the object's position
  bool isTrigger = true;
  float perspectiveRadius = 0.0f;  // pixels, recomputed every frame
  engine::Vector2 coliderCenterPos;
  engine::Vector2 coliderSidePos;
  std::optional<std::vector<engine::Ref<ComCollider>>> colliderList;  // made at the first contact

  engine::Vector2 ColiderCenterPos() const { return coliderCenterPos; }
  // Stores the centre; a changed centre is re-bucketed by the grid when one exists.
  void ColiderCenterPos(engine::Vector2 value);

  // The grid's overlap report: stay, then enter when this is a new contact.
  void CheckOutCollider(ComCollider* comCollider);
  void CheckOutColliderEnter(ComCollider* comCollider);
  // Drops destroyed contacts silently and reports (then drops) those that have separated.
  void CheckOutColliderExit();

  // Strictly overlapping projected circles (touching circles do not overlap).
  static bool Overlap(const ComCollider& a, const ComCollider& b);

  // The debug view: the circle in the plane of `axis`, 60 segments, yellow for triggers and
  // green otherwise; drawing also projects and stores the centre (without re-bucketing).
  void DrawCircle(engine::Vector3 center, Axis axis, float radius, int32_t edgeNumber);
  // The live colliders, for the debug view.
  static const std::vector<ComCollider*>& All();

 private:
  // Projects the world centre and the point one radius to the camera's right; false without a
  // main camera.
  bool Project(engine::Vector2& centre, engine::Vector2& side) const;
  float LargerWorldScale() const;
  template <class Interface, class Call>
  void Deliver(Call call);
};

}  // namespace SnakeCollider

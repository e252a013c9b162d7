// ComCollider: projection, contact bookkeeping and callback delivery.
#include "collision/com_collider.h"

#include <algorithm>
#include <cmath>

#include "collision/com_collider_events.h"
#include "collision/com_collider_system.h"
#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

#if defined(SKYHULL_HAS_IMGUI)
#include <imgui.h>

#include "engine/core/engine.h"
#endif

namespace SnakeCollider {
namespace {

// Projects a circle around each object onto the screen and tracks which other colliders it
// touches. On Update a trigger refreshes its screen centre and radius, then drops the contacts
// that no longer overlap, while stay and enter are reported through CheckOutCollider. Both paths
// share colliderList: an entry is added after the enter callback and taken out after the exit
// callback. Colliders join one static registry in Awake and leave it in OnDestroy.
std::vector<ComCollider*>& Registry() {
  static std::vector<ComCollider*> all;
  return all;
}

}  // namespace

void ComCollider::Awake() { Registry().push_back(this); }

// The registry holds raw pointers, so without this All() would hand out a dangling one.
void ComCollider::OnDestroy() { std::erase(Registry(), this); }

const std::vector<ComCollider*>& ComCollider::All() { return Registry(); }

void ComCollider::ColiderCenterPos(engine::Vector2 value) {
  // Compared before the write, since afterwards the two would be equal. The grid is told after the
  // write, so its handler can read the new centre.
  const bool moved = value != coliderCenterPos;
  coliderCenterPos = value;
  if (!moved) return;
  ComColliderSystem* grid = ComColliderSystem::Instance();
  if (grid && grid->onUpdateRegion) grid->onUpdateRegion(this);
}

// Without a main camera this returns false and leaves both outputs untouched. The side point lies
// one radius along the camera's right axis, so its screen distance from the centre gives the
// projected radius however the camera is turned.
bool ComCollider::Project(engine::Vector2& centre, engine::Vector2& side) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::Vector3 world = transform().position() + center;
  const engine::Vector3 c = cam->WorldToScreenPoint(world);
  const engine::Vector3 s = cam->WorldToScreenPoint(world + cam->transform().right() * radius);
  centre = {c.x, c.y};
  side = {s.x, s.y};
  return true;
}

// A mirrored object has a negative scale, hence the absolute values: (-2, 1.5, 9) gives 2, as z
// plays no part.
float ComCollider::LargerWorldScale() const {
  const engine::Vector3 scale = transform().lossyScale();
  return std::max(std::fabs(scale.x), std::fabs(scale.y));
}

void ComCollider::Update() {
  if (!isTrigger) return;
  engine::Vector2 centre, side;
  if (!Project(centre, side)) return;
  ColiderCenterPos(centre);
  coliderSidePos = side;
  // Project works with the unscaled radius, so the scale is applied here: 30 pixels at scale 2
  // become 60. The exit check follows because it compares this fresh centre and radius.
  perspectiveRadius = engine::Vector2::Distance(coliderCenterPos, coliderSidePos) * LargerWorldScale();
  CheckOutColliderExit();
}

// The comparison is strict, so circles that just touch do not overlap: radii 30 and 20 overlap at
// distance 49 but not at 50.
bool ComCollider::Overlap(const ComCollider& a, const ComCollider& b) {
  return engine::Vector2::Distance(a.coliderCenterPos, b.coliderCenterPos) < a.perspectiveRadius + b.perspectiveRadius;
}

template <class Interface, class Call>
void ComCollider::Deliver(Call call) {
  // A callback may add or remove components of this object: collect first, then call.
  std::vector<engine::Ref<engine::Component>> targets;
  for (const auto& c : gameObject().components())
    if (c->enabled() && dynamic_cast<Interface*>(c.get())) targets.emplace_back(c.get());
  // Get() is asked again for each target because an earlier callback may have destroyed it. Being
  // enabled is tested only while collecting, so a component disabled midway still gets its call.
  for (const auto& t : targets)
    if (engine::Component* c = t.Get()) call(*dynamic_cast<Interface*>(c));
}

void ComCollider::CheckOutCollider(ComCollider* comCollider) {
  if (!comCollider) return;
  // Stay goes out before enter, so on first contact a component hears OnColliderStay first.
  Deliver<IComColliderStay>([&](IComColliderStay& s) { s.OnColliderStay(comCollider); });
  CheckOutColliderEnter(comCollider);
}

void ComCollider::CheckOutColliderEnter(ComCollider* comCollider) {
  if (!comCollider) return;
  const engine::Ref<ComCollider> other(comCollider);
  // A listed collider is still in contact, so enter is not repeated until the exit pass has
  // removed the entry.
  if (colliderList && std::find(colliderList->begin(), colliderList->end(), other) != colliderList->end()) return;
  Deliver<IComColliderEnter>([&](IComColliderEnter& e) { e.OnColliderEnter(comCollider); });
  if (!colliderList) colliderList.emplace();
  colliderList->push_back(other);
}

void ComCollider::CheckOutColliderExit() {
  if (!colliderList || colliderList->empty()) return;
  // Index walk, re-reading the size: an exit callback may touch this list.
  for (size_t i = 0; i < colliderList->size();) {
    ComCollider* other = (*colliderList)[i].Get();
    // The other collider is gone, so its entry is dropped without an exit callback; there is
    // nothing left to pass.
    if (!other) {
      colliderList->erase(colliderList->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!Overlap(*this, *other)) {
      const engine::Ref<ComCollider> ref(other);
      Deliver<IComColliderExit>([&](IComColliderExit& e) { e.OnColliderExit(other); });
      // The callback may have shifted the list, so the entry is looked up again instead of
      // trusting i. After the erase, i stands at the element that followed it; if the callback
      // already removed the entry, the loop goes on from the same i.
      auto it = std::find(colliderList->begin(), colliderList->end(), ref);
      if (it != colliderList->end()) {
        i = static_cast<size_t>(it - colliderList->begin());
        colliderList->erase(it);
      }
      continue;
    }
    ++i;
  }
}

void ComCollider::DrawCircle(engine::Vector3 centre, Axis plane, float r, int32_t edgeNumber) {
#if defined(SKYHULL_HAS_IMGUI)
  const engine::Camera* cam = engine::Camera::main();
  if (!cam || edgeNumber < 3 || !ImGui::GetCurrentContext()) return;
  engine::Vector2 c, side;
  if (Project(c, side)) coliderCenterPos = c;
  const float height = static_cast<float>(engine::Engine::Get().screenHeight());
  const float color = 0.8f;
  const ImU32 col = isTrigger ? ImGui::GetColorU32(ImVec4(color, 0.92f * color, 0.016f * color, color))
                              : ImGui::GetColorU32(ImVec4(0, color, 0, color));
  std::vector<ImVec2> points;
  points.reserve(static_cast<size_t>(edgeNumber));
  for (int32_t k = 0; k < edgeNumber; ++k) {
    // With 4 edges the angles are 0, 90, 180 and 270 degrees; the first point is not repeated, as
    // ImDrawFlags_Closed joins the ends.
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(edgeNumber);
    const float u = std::cos(a) * r, v = std::sin(a) * r;
    engine::Vector3 offset = plane == Axis::XY ? engine::Vector3(u, v, 0) : plane == Axis::XZ ? engine::Vector3(u, 0, v) : engine::Vector3(0, u, v);
    const engine::Vector3 s = cam->WorldToScreenPoint(centre + offset);
    points.emplace_back(s.x, height - s.y);  // the overlay counts y from the top
  }
  ImGui::GetBackgroundDrawList()->AddPolyline(points.data(), static_cast<int>(points.size()), col, ImDrawFlags_Closed, 1.5f);
#endif
}

}  // namespace SnakeCollider

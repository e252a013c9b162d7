// ComColliderSystem: grid construction, re-bucketing, the frame's pair test and the debug view.
#include "collision/com_collider_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "collision/com_collider.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"

#if defined(SKYHULL_HAS_IMGUI)
#include <imgui.h>
#endif

namespace SnakeCollider {
namespace {

// Finds colliding pairs by testing only colliders that share a screen rectangle. SetRegion turns
// the point counts and screen size into a spacing, then into regions with empty pools;
// OnUpdateRegionFunc then places a collider by its stored centre, and LateUpdate lets each region
// test its pool. Enabling installs the re-bucketing hook and may build the grid points, but the
// regions wait for SetRegion. The debug panel pairs each region with the mesh entry at the same
// position, so the two lists are filled together.
constexpr float kGridDepth = 10.0f;
constexpr int32_t kCircleEdges = 60;

}  // namespace

// The panel's lambda captures this, so the panel must be removed before the object goes; a
// panelId_ of 0 means there is none. A second system that wakes takes over instance, and the first
// one's OnDestroy then leaves it alone.
void ComColliderSystem::Awake() {
  instance = this;
  panelId_ = engine::Engine::Get().overlay().AddPanel("ComColliderSystem", [this] { DrawDebugView(); });
}

void ComColliderSystem::OnDestroy() {
  if (panelId_ != 0) engine::Engine::Get().overlay().RemovePanel(panelId_);
  panelId_ = 0;
  // No collider may call into a system that is gone.
  if (instance == this) instance = nullptr;
}

void ComColliderSystem::OnEnable() {
  onUpdateRegion = [this](ComCollider* c) { OnUpdateRegionFunc(c); };
  if (grids.empty()) BuildGridPoints();
}

// Calling an empty std::function throws, so the hook must be tested before use while the system is
// disabled. The pools keep their colliders.
void ComColliderSystem::OnDisable() { onUpdateRegion = nullptr; }

void ComColliderSystem::Spaceing(engine::Vector2 value) {
  spaceing = value;
  ChangeSpaceing();
}

void ComColliderSystem::BuildGridPoints() {
  // Cleared before the camera test, so a failed build leaves the list empty and the next OnEnable
  // tries again.
  grids.clear();
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Warning("ComColliderSystem: no main camera, grid points not built");
    return;
  }
  // A negative count would turn into a huge size_t below.
  const int32_t nx = std::max(ranksCounts.first, 0), ny = std::max(ranksCounts.second, 0);
  grids.assign(static_cast<size_t>(nx), std::vector<engine::Vector2>(static_cast<size_t>(ny)));
  for (int32_t i = 0; i < nx; ++i)
    for (int32_t j = 0; j < ny; ++j) {
      const engine::Vector3 w = cam->ScreenToWorldPoint(
          engine::Vector3(spaceing.x * static_cast<float>(i), spaceing.y * static_cast<float>(j), kGridDepth));
      grids[static_cast<size_t>(i)][static_cast<size_t>(j)] = {w.x, w.y};
    }
}

void ComColliderSystem::SetRegion() {
  grids.clear();
  if (const engine::Camera* cam = engine::Camera::main())
    engine::Log::Debug(std::to_string(cam->pixelWidth()) + "_" + std::to_string(cam->pixelHeight()));
  if (ranksCounts.first < 1 || ranksCounts.second < 1) {
    engine::Log::Error("ComColliderSystem: RanksCounts (" + std::to_string(ranksCounts.first) + ", " +
                       std::to_string(ranksCounts.second) + ") must be at least 1 each; no regions built");
    ClearRegion();
    return;
  }
  const engine::Engine& e = engine::Engine::Get();
  // Whole-number division drops the remainder: 1082 pixels over 4 counts gives 270.
  // BuildGridPoints reads this spacing, so it is set first.
  spaceing = {static_cast<float>(e.screenWidth() / ranksCounts.first),
              static_cast<float>(e.screenHeight() / ranksCounts.second)};
  BuildGridPoints();

  // The old pools go with their regions; a collider enters a new one when it is next re-bucketed.
  comRegions.clear();
  mesh.clear();
  for (int32_t i = 0; i < ranksCounts.first - 1; ++i)
    for (int32_t j = 0; j < ranksCounts.second - 1; ++j) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      // Neighbours compute their shared edge with the same expression, so the half-open test in
      // Contains leaves neither gap nor overlap. With 4 by 8 points there are 3 by 7 regions, and
      // i = 2, j = 3 gets index 2 * 7 + 3 = 17.
      auto region = std::make_shared<ComRegion>(engine::Vector2(spaceing.x * fi, spaceing.x * (fi + 1)),
                                                engine::Vector2(spaceing.y * fj, spaceing.y * (fj + 1)));
      region->index = i * (ranksCounts.second - 1) + j;
      mesh.emplace_back(region->LeftAndRight.x, region->UpAndDown.x, region->LeftAndRight.y, region->UpAndDown.y);
      comRegions.push_back(std::move(region));
    }
}

void ComColliderSystem::ClearRegion() {
  grids.clear();
  comRegions.clear();
  mesh.clear();
}

void ComColliderSystem::ChangeSpaceing() {
  for (size_t i = 0; i < grids.size(); ++i)
    for (size_t j = 0; j < grids[i].size(); ++j)
      grids[i][j] = {spaceing.x * static_cast<float>(i), spaceing.y * static_cast<float>(j)};
}

void ComColliderSystem::OnUpdateRegionFunc(ComCollider* collider) {
  // The loop does not stop at the region that takes the collider, because a later one may still
  // hold it and has to drop it.
  for (size_t i = 0; i < comRegions.size(); ++i) comRegions[i]->isEnterThisRgion(collider);
}

void ComColliderSystem::LateUpdate() {
  // A callback could clear or rebuild the regions: walk by index and keep the region alive.
  for (size_t i = 0; i < comRegions.size(); ++i) {
    const std::shared_ptr<ComRegion> region = comRegions[i];
    region->CheckThisPoolCollision();
  }
}

void ComColliderSystem::DrawDebugView() {
#if defined(SKYHULL_HAS_IMGUI)
  if (!isShowLine || !enabled() || !gameObject().activeInHierarchy()) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float height = static_cast<float>(engine::Engine::Get().screenHeight());
  for (size_t k = 0; k < comRegions.size() && k < mesh.size(); ++k) {
    // With a height of 1920, a region from y 240 to 480 is drawn from 1440 down to 1680.
    const engine::Vector4& q = mesh[k];
    // Screen y counts from the bottom, the overlay's from the top.
    const ImVec2 a(q.x, height - q.w), b(q.z, height - q.y);
    const bool busy = !comRegions[k]->colliderPools.empty();
    draw->AddRectFilled(a, b, busy ? IM_COL32(255, 0, 0, 51) : IM_COL32(0, 255, 0, 51));
    draw->AddRect(a, b, IM_COL32(0, 0, 0, 255));
  }
  for (ComCollider* c : ComCollider::All()) {
    if (!c->enabled() || !c->gameObject().activeInHierarchy()) continue;
    const engine::Vector3 s = c->transform().lossyScale();
    // The larger scale wins and its sign is dropped: a scale of (2, -3) turns a radius of 0.5 into
    // 1.5.
    c->DrawCircle(c->transform().position() + c->center, c->axis,
                  c->radius * std::max(std::fabs(s.x), std::fabs(s.y)), kCircleEdges);
  }
#endif
}

}  // namespace SnakeCollider

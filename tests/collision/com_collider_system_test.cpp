// The screen-space collision grid: regions from the screen size, edge ownership, the pair test
// and the enter/stay/exit sequence it gives two trigger colliders.
#include "collision/com_collider_system.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "collision/com_collider.h"
#include "collision/com_collider_events.h"
#include "engine/core/transform.h"
#include "engine/debuggui/imgui_overlay.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

using SnakeCollider::ComCollider;
using SnakeCollider::ComColliderSystem;
using engine::Vector2;
using engine::Vector3;

// Writes "<event> <other's name>" for every callback its object receives.
class ContactLog : public engine::Component,
                   public SnakeCollider::IComColliderEnter,
                   public SnakeCollider::IComColliderStay,
                   public SnakeCollider::IComColliderExit {
 public:
  std::vector<std::string> lines;
  void OnColliderEnter(ComCollider* c) override { lines.push_back("enter " + c->gameObject().name()); }
  void OnColliderStay(ComCollider* c) override { lines.push_back("stay " + c->gameObject().name()); }
  void OnColliderExit(ComCollider* c) override { lines.push_back("exit " + c->gameObject().name()); }
};

// A 1080 x 1920 screen seen by an orthographic camera whose world units are pixels: the world
// point (x, y, 0) lands on the screen at (540 + x, 960 + y).
class ComColliderSystemTest : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    engine::SceneObject* cam = scene().CreateObject("MCam");
    cam->tag(engine::Camera::kMainCameraTag);
    cam->transform().position(Vector3(0, 0, -10));
    auto* c = cam->AddComponent<engine::Camera>();
    c->orthographic(true);
    c->orthographicSize(960);
    system = scene().CreateObject("Grid")->AddComponent<ComColliderSystem>();
  }

  ComCollider* Collider(const char* name, Vector2 screen, float radius) {
    engine::SceneObject* o = scene().CreateObject(name);
    o->transform().position(Vector3(screen.x - 540, screen.y - 960, 0));
    auto* c = o->AddComponent<ComCollider>();
    c->radius = radius;
    o->AddComponent<ContactLog>();
    return c;
  }
  static std::vector<std::string>& Log(ComCollider* c) { return c->gameObject().GetComponent<ContactLog>()->lines; }
  static void MoveTo(ComCollider* c, Vector2 screen) { c->transform().position(Vector3(screen.x - 540, screen.y - 960, 0)); }

  ComColliderSystem* system = nullptr;
};

TEST_F(ComColliderSystemTest, RegionsOfAPortraitScreen) {
  system->RanksCounts({4, 8});
  system->SetRegion();
  EXPECT_EQ(system->Spaceing(), Vector2(270, 240));
  ASSERT_EQ(system->comRegions.size(), 21u);
  for (size_t i = 0; i < system->comRegions.size(); ++i) EXPECT_EQ(system->comRegions[i]->index, static_cast<int32_t>(i));
  EXPECT_EQ(system->comRegions[0]->LeftAndRight, Vector2(0, 270));
  EXPECT_EQ(system->comRegions[0]->UpAndDown, Vector2(0, 240));
  EXPECT_EQ(system->comRegions[7]->LeftAndRight, Vector2(270, 540));
  EXPECT_EQ(system->comRegions[7]->UpAndDown, Vector2(0, 240));

  struct Case {
    Vector2 point;
    int region;  // -1: in none
  };
  const Case cases[] = {{{10, 10}, 0},     {{270, 10}, 7},   {{269.9f, 10}, 0}, {{10, 240}, 1},
                        {{900, 10}, -1},   {{10, 1700}, -1}, {{-5, 10}, -1},    {{809.9f, 1679.9f}, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    for (size_t i = 0; i < system->comRegions.size(); ++i)
      EXPECT_EQ(system->comRegions[i]->Contains(c.point), static_cast<int>(i) == c.region) << "region " << i;
  }
}

TEST_F(ComColliderSystemTest, TwoTriggersGiveStayEnterStayExit) {
  system->SetRegion();
  ComCollider* a = Collider("A", {100, 100}, 20);
  ComCollider* b = Collider("B", {130, 100}, 20);
  engine.RunFrames(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"stay B", "enter B"}));
  EXPECT_EQ(Log(b), (std::vector<std::string>{"stay A", "enter A"}));
  engine.RunFrames(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"stay B", "enter B", "stay B"}));
  // Touching circles (distance equal to the sum of the radii) have separated. B sees it in its
  // own update of this frame; A updated before B moved its centre, so A sees it next frame.
  MoveTo(b, {140, 100});
  engine.RunFrames(1);
  EXPECT_EQ(Log(b).back(), "exit A");
  EXPECT_EQ(Log(a).size(), 3u);
  engine.RunFrames(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"stay B", "enter B", "stay B", "exit B"}));
  EXPECT_EQ(Log(b).size(), 4u);
  EXPECT_TRUE(a->colliderList->empty());
}

TEST_F(ComColliderSystemTest, OverlapAcrossRegionsIsNotReported) {
  system->SetRegion();
  ComCollider* a = Collider("A", {260, 100}, 20);
  ComCollider* b = Collider("B", {280, 100}, 20);  // region 7, A in region 0
  engine.RunFrames(2);
  EXPECT_TRUE(Log(a).empty());
  EXPECT_TRUE(Log(b).empty());
}

TEST_F(ComColliderSystemTest, ADestroyedContactIsDroppedWithoutExit) {
  system->SetRegion();
  ComCollider* a = Collider("A", {100, 100}, 20);
  ComCollider* b = Collider("B", {110, 100}, 20);
  engine.RunFrames(1);
  // Destruction takes effect at the end of the frame: B still touches A during it.
  scene().Destroy(&b->gameObject());
  engine.RunFrames(3);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"stay B", "enter B", "stay B"}));
  EXPECT_TRUE(a->colliderList->empty());
  for (auto& region : system->comRegions)
    for (auto& c : region->colliderPools) EXPECT_TRUE(c.Get() == a);
}

TEST_F(ComColliderSystemTest, AStillTriggerDoesNotCallTheGridAndANonTriggerNeverJoins) {
  system->SetRegion();
  int calls = 0;
  system->onUpdateRegion = [&](ComCollider* c) {
    ++calls;
    system->OnUpdateRegionFunc(c);
  };
  ComCollider* still = Collider("Still", {100, 100}, 20);
  ComCollider* solid = Collider("Solid", {110, 100}, 20);
  solid->isTrigger = false;
  engine.RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(system->comRegions[0]->colliderPools.size(), 1u);
  EXPECT_TRUE(Log(still).empty());
}

TEST_F(ComColliderSystemTest, CountsBelowOneBuildNothing) {
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  system->RanksCounts({0, 8});
  system->SetRegion();
  EXPECT_TRUE(system->comRegions.empty());
  EXPECT_TRUE(log.Contains("RanksCounts"));
  Collider("A", {100, 100}, 20);
  engine.RunFrames(1);
}

TEST_F(ComColliderSystemTest, DebugViewDrawsRegionsAndCirclesOnlyWhenShown) {
  engine::ImGuiOverlay imgui(engine.overlay(), 1080, 1920);
  system->SetRegion();
  Collider("A", {100, 100}, 20);
  auto vertices = [] {
    const ImDrawData* d = ImGui::GetDrawData();
    return d ? d->TotalVtxCount : 0;
  };
  engine.RunFrames(1);
  EXPECT_EQ(vertices(), 0);
  system->isShowLine = true;
  engine.RunFrames(1);
  // 21 filled and outlined quads plus one 60-segment circle.
  EXPECT_GT(vertices(), 21 * 8 + 60);
}

}  // namespace

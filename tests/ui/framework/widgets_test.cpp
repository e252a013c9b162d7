// The small widgets: the pointer relay on an invisible touch target, the scroll-on-overflow
// switch, the scene follower and the fixed-step list.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/scroll_rect.h"
#include "ui/framework/empty4_raycast.h"
#include "ui/framework/hud_mgr.h"
#include "ui/framework/pointer_relay.h"
#include "ui/framework/scroll_random_list.h"
#include "ui/framework/size_to_drag_mode.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

// Subscribes member handlers, as game code does.
class Listener : public engine::Component {
 public:
  // The handlers log names in call order, so one comparison checks both which events arrived and
  // their sequence.
  void OnClick(engine::PointerEventData&) { events.push_back("click"); }
  void OnDown(engine::PointerEventData&) { events.push_back("down"); }
  void OnDrag(engine::PointerEventData&) { events.push_back("drag"); }
  std::vector<std::string> events;
};

class PointerRelayTest : public skyhull_test::UIFrameworkTest {};

TEST_F(PointerRelayTest, AnInvisibleTargetRelaysTouchesToSubscribers) {
  engine::RectTransform& target = Rect("Target", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  target.gameObject().AddComponent<OrvBasic::UI::Empty4Raycast>();
  PointerRelay* relay = PointerRelay::Add(&target.gameObject());
  // A second Add on the same object hands back the relay already there, so several callers can
  // subscribe through one component. A null object gives null instead of a relay.
  EXPECT_EQ(PointerRelay::Add(&target.gameObject()), relay);
  EXPECT_EQ(PointerRelay::Add(nullptr), nullptr);

  auto* listener = scene().CreateObject("Listener")->AddComponent<Listener>();
  relay->OnPointerClickEvent += PointerRelay::Handler(listener, &Listener::OnClick);
  relay->OnPointerDownEvent += PointerRelay::Handler(listener, &Listener::OnDown);
  relay->OnDragEvent += PointerRelay::Handler(listener, &Listener::OnDrag);
  // The target is 400 by 400 around the screen centre, so a press at (540, 960) lands on it.
  pointer.Click({540, 960});
  EXPECT_EQ(listener->events, (std::vector<std::string>{"down", "click"}));

  // Removing takes out the same object and method again; a gone listener is never called.
  relay->OnPointerClickEvent -= PointerRelay::Handler(listener, &Listener::OnClick);
  listener->events.clear();
  // One press and two move steps give one down and two drags. The down and drag handlers must
  // survive the removal of the click handler.
  pointer.Drag({540, 960}, {640, 960}, 2);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"down", "drag", "drag"}));
  scene().Destroy(&listener->gameObject());
  engine.Step();
  // Nobody unsubscribed the destroyed listener, yet once this click has been delivered the down
  // event holds no handler for it.
  pointer.Click({540, 960});
  EXPECT_EQ(relay->OnPointerDownEvent.size(), 0u);
}

class SizeToDragModeTest : public skyhull_test::UIFrameworkTest {};

TEST_F(SizeToDragModeTest, ScrollsOnlyAlongTheAxesTheContentOverflows) {
  engine::RectTransform& view = Rect("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform& content = Rect("Content", &view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 200});
  auto* mode = content.gameObject().AddComponent<OrvBasic::UI::SizeToDragMode>();
  // The test never assigns scrollRect: the component finds the view above it while it is being
  // added. The axes are already set too, without a frame in between: 500 is wider than the view's
  // 300, while 200 is lower than 300.
  EXPECT_EQ(mode->scrollRect.Get(), scroll);
  EXPECT_TRUE(scroll->horizontal());
  EXPECT_FALSE(scroll->vertical());

  // Now 200 fits the width and 800 overflows the height, so the axes swap. The resize is picked up
  // in the next frame.
  content.sizeDelta({200, 800});
  engine.Step();
  EXPECT_FALSE(scroll->horizontal());
  EXPECT_TRUE(scroll->vertical());

  // The capture has to exist before the component is added, because the message is logged while
  // adding it to an object outside the scroll view.
  skyhull_test::LogCapture log;
  engine::RectTransform& loose = Rect("Loose", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  loose.gameObject().AddComponent<OrvBasic::UI::SizeToDragMode>();
  EXPECT_TRUE(log.Contains(" scrollRect is null"));
}

class HUDMgrTest : public skyhull_test::EngineTest {};

TEST_F(HUDMgrTest, KeepsTheFollowerOverItsTargetAtItsOwnDepth) {
  engine::SceneObject* camObject = scene().CreateObject("Cam");
  camObject->transform().position({0, 0, -10});
  auto* cam = camObject->AddComponent<engine::Camera>();
  engine::Transform& target = scene().CreateObject("Target")->transform();
  engine::Transform& follow = scene().CreateObject("Label")->transform();
  target.position({0, 0, 10});
  follow.position({0, 0, -5});  // 5 in front of the camera

  auto* hud = OrvBasic::UI::HUDMgr::Instance();
  ASSERT_NE(hud, nullptr);
  hud->Add("ship", cam, &target, cam, &follow);
  hud->Add("ship", cam, nullptr, cam, nullptr);  // the key is taken: ignored
  // Depths are measured from the camera at z -10: 20 for the target and 5 for the follower. The
  // ratio 5 / 20 scales (4, 2) down to (1, 0.5), and z stays at -5.
  target.position({4, 2, 10});
  engine.Step();
  // The same line of sight, a quarter of the way to the target.
  EXPECT_NEAR(follow.position().x, 1, 1e-3f);
  EXPECT_NEAR(follow.position().y, 0.5f, 1e-3f);
  EXPECT_NEAR(follow.position().z, -5, 1e-3f);

  hud->Remove("ship");
  // A follower still registered would move to x -1 here. Staying at 1 shows that Remove ended the
  // updates.
  target.position({-4, 0, 10});
  engine.Step();
  EXPECT_NEAR(follow.position().x, 1, 1e-3f);
}

class SteppedList : public OrvBasic::UI::ScrollRandomList {
 public:
  // Records the index each finished move reports, so the test can check that both moves ended, in
  // order.
  void SelectdToIndex(int32_t index) override { reached.push_back(index); }
  std::vector<int32_t> reached;
};

class ScrollRandomListTest : public skyhull_test::UIFrameworkTest {};

TEST_F(ScrollRandomListTest, LaysCellsOutAndStepsTheContentAlongItsAxis) {
  engine::RectTransform& content = Fill("Content");
  auto* list = content.gameObject().AddComponent<SteppedList>();
  list->content = &content;
  list->CellSize = {80, 60};
  // Spaceing is the step from one cell to the next, not a gap added to CellSize. Cell i lies at
  // (-100 i, 50 i), so cell 2 is at (-200, 100).
  list->Spaceing = {100, 50};
  list->time = 0.25f;
  for (int32_t i = 0; i < 3; ++i)
    list->Datas.emplace_back(&Rect("cell" + std::to_string(i), &content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
  list->Init();
  skyhull_test::ExpectNear2(list->Datas[2]->anchoredPosition(), {-200, 100});
  skyhull_test::ExpectNear2(list->Datas[2]->sizeDelta(), {80, 60});

  // The content moves opposite to the cell's offset: cell 2 lies at x -200, so the content ends at
  // +200. Thirty frames are enough for the move to finish.
  list->ScrollToIndex(2);
  engine.RunFrames(30);
  EXPECT_NEAR(content.anchoredPosition().x, 200, 1e-3f);
  // The axis can change between moves. Along V, cell 1 lies at y 50, so the content goes to -50.
  list->type = OrvBasic::UI::ScrollRandomList::AxisType::V;
  list->ScrollToIndex(1);
  engine.RunFrames(30);
  EXPECT_NEAR(content.anchoredPosition().y, -50, 1e-3f);
  EXPECT_EQ(list->reached, (std::vector<int32_t>{2, 1}));
}

}  // namespace

// EventSystem: what the pointer hits (front-most, through canvas groups and sorting canvases)
// and the order and contents of the events it delivers.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

using namespace engine;
using skyhull_test::DragRecorder;
using skyhull_test::ExpectNear2;
using skyhull_test::PointerRecorder;

namespace {
// Drives a scripted pointer over boxes on the UI root's canvas and checks who receives events, in
// what order and at which positions. Recorders append to the fixture's one log, which the tests
// read back, while the button tests count clicks through listeners. Tables that rebuild their
// objects put them under a holder and end a case with Destroy and an engine step, so old boxes do
// not compete with the next case's at the same spot. The last test needs no pointer: it follows
// which event system is current.
class EventSystemTest : public skyhull_test::UITest {
 protected:
  // The recorder keeps only a pointer to the fixture's log, so boxes made here share one sequence
  // and the order between objects can be compared. A null parent puts the box directly under Main.
  Image* Recorded(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
    Image* img = Box(name, center, size, parent);
    img->gameObject().AddComponent<PointerRecorder>(&log);
    return img;
  }
  // Object names come out in delivery order. Comparing with a one-name list therefore also fails
  // if a second recorder got a click.
  std::vector<std::string> Clicks() const {
    std::vector<std::string> out;
    for (const auto& r : log)
      if (r.event == "click") out.push_back(r.object);
    return out;
  }
};
}  // namespace

TEST_F(EventSystemTest, FrontMostRaycastTargetGetsTheClick) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and must work through
    // the two images they are given.
    void (*arrange)(Image& back, Image& front);
    const char* clicked;
  };
  const Case cases[] = {
      {"later sibling is in front", [](Image&, Image&) {}, "front"},
      {"front not a raycast target", [](Image&, Image& f) { f.raycastTarget(false); }, "back"},
      {"front object inactive", [](Image&, Image& f) { f.gameObject().SetActive(false); }, "back"},
      {"front graphic disabled", [](Image&, Image& f) { f.enabled(false); }, "back"},
      {"back on a sorting canvas above",
       [](Image& b, Image&) {
         // The canvas goes on the graphic's own object. Order 10 has to beat the sibling order,
         // which alone would give the click to front.
         auto* c = b.gameObject().AddComponent<Canvas>();
         c->overrideSorting(true);
         c->sortingOrder(10);
       },
       "back"},
      {"front on a sorting canvas below",
       [](Image&, Image& f) {
         auto* c = f.gameObject().AddComponent<Canvas>();
         c->overrideSorting(true);
         // A negative order drops front beneath the canvas that back still belongs to.
         c->sortingOrder(-1);
       },
       "back"},
      {"transparent front still takes it", [](Image&, Image& f) { f.color(Color::clear()); }, "front"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* holder = Holder();
    // Back covers 400 to 600 on both axes and front 450 to 650, so the click at 560 lies inside
    // both and only the arrangement decides who gets it.
    Image* back = Recorded("back", {500, 500}, {200, 200}, &holder->transform());
    Image* front = Recorded("front", {550, 550}, {200, 200}, &holder->transform());
    c.arrange(*back, *front);
    log.clear();
    pointer.Click({560, 560});
    EXPECT_EQ(Clicks(), std::vector<std::string>{c.clicked});
    scene().Destroy(holder);
    engine.Step();
  }
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsThePointerThrough) {
  struct Case {
    bool outerBlocks, innerIgnoresParents;
    const char* clicked;
  };
  // In the third case the inner group ignores its parents, so the outer group's refusal to block
  // no longer reaches front and it takes the click again.
  for (const Case& c : {Case{true, false, "front"}, Case{false, false, "back"}, Case{false, true, "front"}}) {
    SCOPED_TRACE(std::string("outer blocks ") + (c.outerBlocks ? "yes" : "no"));
    SceneObject* holder = Holder();
    Recorded("back", {500, 500}, {300, 300}, &holder->transform());
    // Stretched anchors with zero size make the panel fill the holder. It has no graphic, so it
    // only carries the group and is nothing to hit itself.
    SceneObject* panel = &Rect("panel", &holder->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
    panel->AddComponent<CanvasGroup>()->blocksRaycasts(c.outerBlocks);
    Image* front = Recorded("front", {500, 500}, {100, 100}, &panel->transform());
    front->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups(c.innerIgnoresParents);
    log.clear();
    pointer.Click({500, 500});
    EXPECT_EQ(Clicks(), std::vector<std::string>{c.clicked});
    scene().Destroy(holder);
    engine.Step();
  }
}

TEST_F(EventSystemTest, DragDeliversBeginDragAndEndDragInOrderWithPositions) {
  Image* pad = Box("pad", {540, 960}, {400, 400});
  pad->gameObject().AddComponent<DragRecorder>(&log);
  pointer.Press({540, 960});
  // Five steps of 10 pixels, from 550 to 590.
  pointer.MoveTo({590, 960}, 5);
  pointer.Release();

  // The begin and the first drag come from the same move. The click still arrives after a drag
  // because the release is over the pad, and it comes before the end.
  EXPECT_EQ(Events("pad"), (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "drag", "drag", "drag",
                                                      "up", "click", "end", "exit"}));
  // Returns a copy of the first record of that event, or a default record if there was none.
  auto find = [&](const char* event) {
    for (const auto& r : log)
      if (r.event == event) return r;
    return skyhull_test::PointerRecord{};
  };
  // The drag begins on the first move that reaches the 10-pixel threshold.
  ExpectNear2(find("begin").position, {550, 960});
  // The press position stays where the pointer went down, although the event itself is reported 10
  // pixels further on.
  ExpectNear2(find("begin").pressPosition, {540, 960});
  ExpectNear2(find("end").position, {590, 960});
  std::vector<float> dragX;
  for (const auto& r : log)
    if (r.event == "drag") dragX.push_back(r.position.x);
  EXPECT_EQ(dragX, (std::vector<float>{550, 560, 570, 580, 590}));
}

TEST_F(EventSystemTest, MovesBelowTheDragThresholdAreNoDrag) {
  Image* pad = Box("pad", {540, 960}, {400, 400});
  pad->gameObject().AddComponent<DragRecorder>(&log);
  pointer.Press({540, 960});
  // Six pixels on both axes is a distance of about 8.5, under the threshold of 10, although the
  // two offsets add up to 12.
  pointer.MoveTo({546, 966}, 2);
  pointer.Release();
  EXPECT_EQ(Events("pad"), (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(EventSystemTest, ButtonClickIsTheReleaseOfAPressThatBeganOnIt) {
  auto* a = Box("A", {300, 300}, {200, 200})->gameObject().AddComponent<Button>();
  auto* b = Box("B", {700, 300}, {200, 200})->gameObject().AddComponent<Button>();
  int clicksA = 0, clicksB = 0;
  a->onClick().AddListener([&] { ++clicksA; });
  b->onClick().AddListener([&] { ++clicksB; });
  const Vector2 onA{300, 300}, onB{700, 300}, nowhere{540, 1500};
  struct Case {
    const char* what;
    std::vector<Vector2> path;  // press at the first point, move through the rest, release
    int a, b;
  };
  // Only the press and release points matter: leaving A and coming back still clicks, while a
  // release on A after a press elsewhere does not.
  const Case cases[] = {
      {"press and release on A", {onA}, 1, 0},
      {"press on A, release on B", {onA, onB}, 0, 0},
      {"press on B, release on A", {onB, onA}, 0, 0},
      {"press on A, out and back", {onA, nowhere, onA}, 1, 0},
      {"press on nothing, release on A", {nowhere, onA}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two buttons live through the whole table, so just the counters are reset.
    clicksA = clicksB = 0;
    pointer.Press(c.path.front());
    // Starts at 1 because the first point was the press; a path of one point makes no moves.
    for (size_t i = 1; i < c.path.size(); ++i) pointer.MoveTo(c.path[i], 3);
    pointer.Release();
    EXPECT_EQ(clicksA, c.a);
    EXPECT_EQ(clicksB, c.b);
  }
}

TEST_F(EventSystemTest, PointerUpGoesToThePressedObjectWhereverTheReleaseIs) {
  Recorded("A", {300, 300}, {200, 200});
  Recorded("B", {700, 300}, {200, 200});
  pointer.Press({300, 300});
  pointer.MoveTo({700, 300}, 4);
  pointer.Release();
  // A loses the hover before B gains it, yet the up still goes to A. Neither gets a click, since
  // press and release were on different objects.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableDoNotClick) {
  struct Case {
    const char* what;
    bool buttonInteractable, groupInteractable;
    int clicks;
  };
  for (const Case& c : {Case{"interactable", true, true, 1}, Case{"button off", false, true, 0},
                        Case{"group off", true, false, 0}}) {
    SCOPED_TRACE(c.what);
    SceneObject* holder = Holder();
    // The group sits on the holder, above the button, so it has to act through the hierarchy.
    holder->AddComponent<CanvasGroup>()->interactable(c.groupInteractable);
    auto* button = Box("button", {300, 300}, {200, 200}, &holder->transform())->gameObject().AddComponent<Button>();
    button->interactable(c.buttonInteractable);
    int clicks = 0;
    // The listener refers to this pass's local counter, so the button must be gone before the pass
    // ends.
    button->onClick().AddListener([&] { ++clicks; });
    pointer.Click({300, 300});
    EXPECT_EQ(clicks, c.clicks);
    // The expected click count doubles as the flag for the look: zero clicks must go with the
    // Disabled state.
    EXPECT_EQ(button->currentSelectionState() == Selectable::SelectionState::Disabled, c.clicks == 0);
    scene().Destroy(holder);
    engine.Step();
  }
}

TEST_F(EventSystemTest, CameraCanvasIsHitWhereItsCameraShowsIt) {
  SceneObject* camObject = scene().CreateObject("UICam");
  auto* cam = camObject->AddComponent<Camera>();
  camObject->transform().position({0, 0, -10});
  auto* canvas = root.canvas->GetComponent<Canvas>();
  canvas->worldCamera(cam);
  canvas->renderMode(RenderMode::ScreenSpaceCamera);
  // The box is 200 right of and 300 below the screen centre, and covers x 690 to 790 and y 610 to
  // 710.
  Image* target = Recorded("target", {540 + 200, 960 - 300}, {100, 100});

  // Projecting the box's world position back must give its canvas pixel, which ties the hit test
  // to what the camera shows.
  Vector3 screen = cam->WorldToScreenPoint(target->transform().position());
  ExpectNear2({screen.x, screen.y}, {740, 660}, 0.05f);
  pointer.Click({745, 655});
  EXPECT_EQ(Clicks(), std::vector<std::string>{"target"});
  log.clear();
  // Ten pixels beyond the right edge at 790, so a hit area that is shifted or too large would show
  // up here.
  pointer.Click({800, 660});
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(EventSystemTest, CanvasWithoutGraphicRaycasterIsNotHit) {
  SceneObject* other = scene().CreateObject<RectTransform>("Overlay");
  // The raised order and the shared position make this canvas's box a rival for the click, so the
  // missing raycaster is what must rule it out.
  other->AddComponent<Canvas>()->sortingOrder(5);
  Recorded("unreachable", {540, 960}, {200, 200}, &other->transform());
  Recorded("below", {540, 960}, {200, 200});
  pointer.Click({540, 960});
  EXPECT_EQ(Clicks(), std::vector<std::string>{"below"});
}

TEST_F(EventSystemTest, CurrentFollowsEnableDisableAndDestroyWithoutWalkingTheScene) {
  EventSystem* first = EventSystem::current();
  ASSERT_NE(first, nullptr) << "the UI root brings one";
  SceneObject* spareObject = scene().CreateObject("spare events");
  EventSystem* spare = spareObject->AddComponent<EventSystem>();
  // Taken after both event systems exist, so creating them is not counted; the lookups and steps
  // below must leave it unchanged.
  const uint64_t walks = scene().walkCount();
  EXPECT_EQ(EventSystem::current(), first);
  // Disabling the current one hands over to the spare at once, with no engine step between.
  first->enabled(false);
  EXPECT_EQ(EventSystem::current(), spare);
  first->enabled(true);
  EXPECT_EQ(EventSystem::current(), spare) << "the current one stays while it is enabled";
  scene().Destroy(spareObject);
  engine.Step();
  EXPECT_EQ(EventSystem::current(), first);
  first->gameObject().SetActive(false);
  // Repeated over several frames because a failed lookup has no result to keep, and must not fall
  // back to searching the scene.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    engine.Step();
  }
  EXPECT_EQ(scene().walkCount(), walks) << "no event system at all costs no walk either";
}

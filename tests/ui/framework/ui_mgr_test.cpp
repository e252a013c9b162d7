// UIMgr: layers, ids, reuse, sync and async openings and closing, with test screens registered
// as templates; AirUIBase button wiring driven by the pointer.
#include "ui/framework/ui_mgr.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "ui/framework/air_ui_base.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

using OrvBasic::UI::AirUIBase;
using OrvBasic::UI::UIBase;
using OrvBasic::UI::UIMgr;
using OrvBasic::UI::UIType;
using skyhull_test::LogCapture;

// Tests the screen manager from opening a screen to closing it. Screens are registered as template
// builders; a UIMgr made in the test instantiates them by path, places them under the node of
// their layer and tracks them by id until they close. Three small screen classes each override one
// answer: how to close, which layer, or which depth. Async openings complete during an engine
// step, and closed screens are destroyed in one, so the tests step before they look at either
// result. Templates have to be registered before they are opened.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Close type 1 means that an ordinary close deactivates the screen and keeps it for the next
// opening. A forced close still destroys it.
class HiddenScreen : public UIBase {
 public:
  int32_t CloseType() const override { return 1; }
};

class TopScreen : public UIBase {
 public:
  // Inside a screen the member hides the enum's name: qualify it.
  OrvBasic::UI::UIType UIType() const override { return OrvBasic::UI::UIType::TopUI; }
};

// Stays on the default window layer, whose sorting order is 100, so a depth of 150 differs from it
// and calls for a canvas of its own.
class DeepScreen : public UIBase {
 public:
  int32_t UIDepth() const override { return 150; }
};

class ButtonScreen : public AirUIBase {
 public:
  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override {
    // A "?" is added when the button is null or its object has another name, so a wrong pairing of
    // name and button shows up in the compared list.
    clicks.push_back(buttonName + (button && button->gameObject().name() == buttonName ? "" : "?"));
  }
  std::vector<std::string> clicks;
};

template <class T>
engine::TemplateBuilder ScreenBuilder(std::string name) {
  // The name is captured by value because the builder is stored and runs long after this function
  // has returned.
  return [name](engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* o = scene.CreateObject<engine::RectTransform>(name, parent);
    o->AddComponent<T>();
    return o;
  };
}

// Passes null through, so the result of a failed opening can be handed in directly.
UIBase* Screen(engine::SceneObject* o) { return o ? o->GetComponent<UIBase>() : nullptr; }

class UIMgrTest : public skyhull_test::UIFrameworkTest {
 protected:
  void SetUp() override {
    UIFrameworkTest::SetUp();
    assets().Register("Game/UI/UIHall", ScreenBuilder<UIBase>("UIHall"));
    assets().Register("Test/UI/Hidden", ScreenBuilder<HiddenScreen>("Hidden"));
    assets().Register("Test/UI/Top", ScreenBuilder<TopScreen>("Top"));
  }
  engine::Assets& assets() { return engine.assets(); }
};

TEST_F(UIMgrTest, OpeningTwiceWithOnlyOneShowsTheSameScreenAgain) {
  UIMgr mgr(assets());
  engine::SceneObject* hall = mgr.CreateUIByPath("Game/UI/UIHall", true);
  ASSERT_NE(hall, nullptr);
  const int64_t id = Screen(hall)->GUID;
  // The counter starts at 0 and the first id is the one after it.
  EXPECT_EQ(id, 1);
  EXPECT_EQ(Screen(hall)->UIPath, "Game/UI/UIHall");
  // Hidden by hand while the manager still counts it as open. The next opening must find the same
  // screen and activate it again, without giving it a new id.
  hall->SetActive(false);

  EXPECT_EQ(mgr.CreateUIByPath("Game/UI/UIHall", true), hall);
  EXPECT_TRUE(hall->activeSelf());
  EXPECT_EQ(Screen(hall)->GUID, id);
  EXPECT_EQ(mgr.openCount(), 1u);

  // Without the only-one flag a second instance is made with the next id, 2. A lookup by path
  // still answers the screen that was opened first.
  engine::SceneObject* second = mgr.CreateUIByPath("Game/UI/UIHall", false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, hall);
  EXPECT_EQ(Screen(second)->GUID, 2);
  EXPECT_EQ(mgr.GetUIByPath("Game/UI/UIHall"), Screen(hall));
}

TEST_F(UIMgrTest, HiddenScreenIsReusedWithANewId) {
  UIMgr mgr(assets());
  engine::SceneObject* first = mgr.CreateUIByPath("Test/UI/Hidden", true);
  ASSERT_NE(first, nullptr);
  const int64_t firstId = Screen(first)->GUID;
  // An unforced close moves the screen from the open ones to the hidden ones. It is inactive, no
  // longer found by path, and counted under its path.
  mgr.Close(firstId, false);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(mgr.hiddenCount("Test/UI/Hidden"), 1u);
  EXPECT_EQ(mgr.GetUIByPath("Test/UI/Hidden"), nullptr);

  engine::SceneObject* again = mgr.CreateUIByPath("Test/UI/Hidden", true);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  // The id is new although the object is the same, so an id remembered from before the close does
  // not match the reopened screen.
  EXPECT_NE(Screen(again)->GUID, firstId);
  EXPECT_EQ(mgr.hiddenCount("Test/UI/Hidden"), 0u);
  // One live instance shows that the hidden screen was taken back and the template was not
  // instantiated again.
  EXPECT_EQ(assets().liveInstances("Test/UI/Hidden"), 1);

  // Forced, a hiding screen is destroyed after all.
  engine::Ref<engine::SceneObject> ref(again);
  mgr.Close(Screen(again)->GUID, true);
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(mgr.hiddenCount("Test/UI/Hidden"), 0u);
}

TEST_F(UIMgrTest, AsyncOpeningsOfOneKeyShareOneLoad) {
  UIMgr mgr(assets());
  std::vector<engine::SceneObject*> got;
  auto record = [&](engine::SceneObject* o) { got.push_back(o); };
  mgr.CreateUIByPathAsync("Game/UI/UIHall", record, true);
  mgr.CreateUIByPathAsync("Game/UI/UIHall", record, true);
  // Nothing may be called back before the engine steps. Both requests wait on the same path, and
  // the step must answer them with one shared object.
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(mgr.isLoading("Game/UI/UIHall"));

  engine.Step();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(assets().liveInstances("Game/UI/UIHall"), 1);
  EXPECT_EQ(mgr.openCount(), 1u);
  EXPECT_FALSE(mgr.isLoading("Game/UI/UIHall"));
  EXPECT_EQ(Screen(got[0])->UIPath, "Game/UI/UIHall");

  // Now open: served at once.
  mgr.CreateUIByPathAsync("Game/UI/UIHall", record, true);
  // No step lies between the request and this check, so the callback has run inside the call
  // itself.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2], got[0]);
}

TEST_F(UIMgrTest, TypedOpeningsAnswerTheScreenOrNull) {
  UIMgr mgr(assets());
  TopScreen* top = mgr.CreateUIByPath<TopScreen>("Test/UI/Top", true);
  ASSERT_NE(top, nullptr);
  // The path opens a TopScreen, so asking for another type answers null and not a wrongly cast
  // pointer.
  EXPECT_EQ(mgr.CreateUIByPath<HiddenScreen>("Test/UI/Top", true), nullptr);

  std::vector<HiddenScreen*> hidden;
  std::vector<TopScreen*> tops;
  mgr.CreateUIByPathAsync<HiddenScreen>("Test/UI/Hidden", [&](HiddenScreen* s) { hidden.push_back(s); }, true);
  // Both requests wait on one path but want different types. Each callback runs once with its own
  // conversion: the first gets the screen, the second gets null.
  mgr.CreateUIByPathAsync<TopScreen>("Test/UI/Hidden", [&](TopScreen* s) { tops.push_back(s); }, true);
  engine.Step();
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_NE(hidden[0], nullptr);
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(tops[0], nullptr);
}

TEST_F(UIMgrTest, MissingTemplateOpensNothing) {
  UIMgr mgr(assets());
  EXPECT_EQ(mgr.CreateUIByPath("Game/UI/Nowhere", true), nullptr);
  EXPECT_EQ(mgr.CreateUIByPath<TopScreen>("Game/UI/Nowhere", true), nullptr);

  std::vector<engine::SceneObject*> got;
  mgr.CreateUIByPathAsync("Game/UI/Nowhere", [&](engine::SceneObject* o) { got.push_back(o); }, true);
  engine.Step();
  // A failed load still calls back, once and with null, so a caller is not left waiting. The path
  // must also stop counting as loading, and no open screen may be recorded.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], nullptr);
  EXPECT_FALSE(mgr.isLoading("Game/UI/Nowhere"));
  EXPECT_EQ(mgr.openCount(), 0u);
}

TEST_F(UIMgrTest, IdCounterWrapsBeforeTheLargestValue) {
  UIMgr mgr(assets());
  struct Case {
    int64_t last, next;
  };
  // The largest value is never given out: after kMax - 2 comes kMax - 1, and after that the count
  // returns to 0. A counter already at kMax also goes to 0, which avoids a signed overflow.
  for (const Case& c : {Case{0, 1}, Case{41, 42}, Case{kMax - 2, kMax - 1}, Case{kMax - 1, 0}, Case{kMax, 0}}) {
    mgr.lastGUID(c.last);
    EXPECT_EQ(mgr.GetNextGUID(), c.next) << "after " << c.last;
  }
  // An id still held by an open screen is passed over.
  mgr.lastGUID(kMax - 1);
  engine::SceneObject* hall = mgr.CreateUIByPath("Game/UI/UIHall", true);
  EXPECT_EQ(Screen(hall)->GUID, 0);
  // The counter is set back while the hall still holds 0. The next candidate would be 0 again, so
  // it is skipped and 1 is answered.
  mgr.lastGUID(kMax - 1);
  EXPECT_EQ(mgr.GetNextGUID(), 1);
}

TEST_F(UIMgrTest, CanvasScalerMatchesHeightOnlyBeyondSixteenByNine) {
  struct Case {
    int32_t width, height;
    float match;
  };
  auto* scaler = root.canvas->GetComponent<engine::CanvasScaler>();
  // 2000 by 1000 has a ratio of 2, above 16/9 (about 1.78), so the match becomes 1. 1920 by 1080
  // is exactly 16/9 and 1080 by 1920 is far below it, so both keep their setting.
  for (const Case& c : {Case{2000, 1000, 1.0f}, Case{1080, 1920, 0.25f}, Case{1920, 1080, 0.25f}}) {
    // The starting value is neither 0 nor 1, so an untouched scaler can be told from a changed
    // one. It and the screen size must be set before the manager is built, because the constructor
    // makes the adjustment.
    scaler->matchWidthOrHeight(0.25f);
    engine.SetScreenSize(c.width, c.height);
    UIMgr mgr(assets());
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << "x" << c.height;
  }
}

TEST_F(UIMgrTest, LayersAreBuiltInOrderWithDepthAndSorting) {
  UIMgr mgr(assets());
  EXPECT_EQ(mgr.CanvasTrans(), &root.canvas->transform());
  EXPECT_EQ(mgr.Canvas(), root.canvas->GetComponent<engine::Canvas>());
  struct Case {
    UIType type;
    const char* name;
    float z;
    bool ownCanvas;
    int32_t order;
  };
  // The layers are listed from back to front, and z falls by 100 from one to the next, starting at
  // 200. From SceneUI on, each has its own canvas with a sorting order equal to -z, so WindowUI at
  // -100 sorts at 100.
  const Case cases[] = {
      {UIType::HUDUI, "HUDUI", 200, false, 0},          {UIType::SceneBack, "SceneBack", 100, false, 0},
      {UIType::SceneUI, "SceneUI", 0, true, 0},         {UIType::WindowUI, "WindowUI", -100, true, 100},
      {UIType::WarningUI, "WarningUI", -200, true, 200}, {UIType::BannerUI, "BannerUI", -300, true, 300},
      {UIType::LoadingUI, "LoadingUI", -400, true, 400}, {UIType::DisplayUI, "DisplayUI", -500, true, 500},
      {UIType::TopUI, "TopUI", -600, true, 600},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    engine::Transform* node = mgr.GetUIParent(c.type);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(node->gameObject().name(), c.name);
    EXPECT_EQ(node->parent(), &main());
    // Position in this table and sibling index must agree, so a new layer has to be added at the
    // same place in both.
    EXPECT_EQ(node->GetSiblingIndex(), i);
    EXPECT_EQ(node->gameObject().layer(), engine::kUILayer);
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(node)->anchoredPosition3D().z, c.z) << c.name;
    auto* canvas = node->gameObject().GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas != nullptr, c.ownCanvas) << c.name;
    EXPECT_EQ(node->gameObject().GetComponent<engine::GraphicRaycaster>() != nullptr, c.ownCanvas) << c.name;
    // The first two layers have no canvas, so their order of 0 in the table is not compared.
    if (canvas) {
      EXPECT_TRUE(canvas->overrideSorting());
      EXPECT_EQ(canvas->sortingOrder(), c.order) << c.name;
    }
  }
  // A number that belongs to no layer answers null.
  EXPECT_EQ(mgr.GetUIParent(static_cast<UIType>(7)), nullptr);
}

TEST_F(UIMgrTest, ScreensFillTheirLayerAndLaterOnesDrawAbove) {
  UIMgr mgr(assets());
  // The only-one flag is off, because the test needs two instances of the same screen side by side
  // in one layer.
  engine::SceneObject* a = mgr.CreateUIByPath("Game/UI/UIHall", false);
  engine::SceneObject* b = mgr.CreateUIByPath("Game/UI/UIHall", false);
  engine::SceneObject* top = mgr.CreateUIByPath("Test/UI/Top", true);
  engine::Transform* window = mgr.GetUIParent(UIType::WindowUI);
  EXPECT_EQ(a->transform().parent(), window);
  EXPECT_EQ(b->transform().parent(), window);
  EXPECT_EQ(top->transform().parent(), mgr.GetUIParent(UIType::TopUI));
  // Siblings with a higher index are drawn later, so the screen opened second covers the first.
  EXPECT_LT(a->transform().GetSiblingIndex(), b->transform().GetSiblingIndex());
  auto& rect = static_cast<engine::RectTransform&>(b->transform());
  // Zero offsets on both corners mean that the screen's edges lie on its anchors, with no margin
  // left over from the template.
  skyhull_test::ExpectNear2(rect.offsetMin(), {0, 0});
  skyhull_test::ExpectNear2(rect.offsetMax(), {0, 0});
  EXPECT_FLOAT_EQ(rect.anchoredPosition3D().z, 0);
  EXPECT_EQ(rect.localScale(), engine::Vector3::one());
}

TEST_F(UIMgrTest, ClosingTwiceOrFromOnCloseClosesOnce) {
  UIMgr mgr(assets());
  UIBase* hall = Screen(mgr.CreateUIByPath("Game/UI/UIHall", true));
  int32_t closes = 0;
  // A close handler that closes the screen again must not close it twice.
  hall->OnCloseCall = [&] {
    ++closes;
    hall->Close();
  };
  // The id is copied before closing, so the later calls do not depend on what the closed screen
  // still holds.
  const int64_t id = hall->GUID;
  mgr.Close(id, false);
  // By now the id is no longer open, and 12345 was never given out. Both calls must do nothing,
  // which the count of one close confirms.
  mgr.Close(id, false);
  mgr.Close(12345, false);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(mgr.openCount(), 0u);
  // The object is only marked for destruction until the engine steps, which is why hall can still
  // be read here.
  EXPECT_TRUE(hall->gameObject().destroyPending());
}

TEST_F(UIMgrTest, CloseAllClosesEveryScreenAndLookupsSkipDestroyedOnes) {
  UIMgr mgr(assets());
  // References are used in place of raw pointers because they turn false once their object is
  // destroyed, and the checks after the step depend on that.
  engine::Ref<engine::SceneObject> a = mgr.CreateUIByPath("Game/UI/UIHall", false);
  engine::Ref<engine::SceneObject> b = mgr.CreateUIByPath("Game/UI/UIHall", false);
  engine::Ref<engine::SceneObject> hidden = mgr.CreateUIByPath("Test/UI/Hidden", true);
  // Destroyed behind the manager's back and without a step, so the lookup has to pass over a
  // screen that is only pending and answer the second one.
  scene().Destroy(a.Get());
  EXPECT_EQ(mgr.GetUIByPath("Game/UI/UIHall"), Screen(b.Get()));

  // Unforced, so each screen closes in its own way: the halls are destroyed, and the hidden type
  // is deactivated and kept.
  mgr.CloseAll(false);
  engine.Step();
  EXPECT_EQ(mgr.openCount(), 0u);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(mgr.hiddenCount("Test/UI/Hidden"), 1u);
}

TEST_F(UIMgrTest, SetChangeDepthGivesAnOwnSortingCanvasOnlyWhenTheDepthDiffers) {
  assets().Register("Test/UI/Deep", ScreenBuilder<DeepScreen>("Deep"));
  UIMgr mgr(assets());
  UIBase* deep = Screen(mgr.CreateUIByPath("Test/UI/Deep", true));
  UIBase* plain = Screen(mgr.CreateUIByPath("Game/UI/UIHall", true));
  // The deep screen asks for 150 on a layer sorted at 100 and gets its own canvas, with a
  // raycaster beside it. The plain screen's depth matches its layer, so it must stay without one.
  deep->SetChangeDepth();
  plain->SetChangeDepth();
  auto* canvas = deep->gameObject().GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 150);
  EXPECT_NE(deep->gameObject().GetComponent<engine::GraphicRaycaster>(), nullptr);
  EXPECT_EQ(plain->gameObject().GetComponent<engine::Canvas>(), nullptr);
}

TEST_F(UIMgrTest, ScreensOutliveTheirManagerSafely) {
  UIBase* hall = nullptr;
  {
    UIMgr mgr(assets());
    hall = Screen(mgr.CreateUIByPath("Game/UI/UIHall", true));
    // This load is still pending when the scope ends. The step further down would complete it, so
    // the callback fails the test if the manager's end did not cancel it.
    mgr.CreateUIByPathAsync("Test/UI/Top", [](engine::SceneObject*) { FAIL() << "called after the manager went"; }, true);
  }
  // The manager clears the screen's pointer to it when it goes. Close then has nobody to ask and
  // leaves the screen open and active.
  EXPECT_EQ(hall->mgr(), nullptr);
  hall->Close();
  engine.Step();
  EXPECT_TRUE(hall->gameObject().activeSelf());
}

// Built on the plain engine fixture, so no UI root is created and the manager finds no canvas.
class UIMgrWithoutCanvas : public skyhull_test::EngineTest {};

TEST_F(UIMgrWithoutCanvas, LogsAndStillOpensScreens) {
  engine.assets().Register("Game/UI/UIHall", ScreenBuilder<UIBase>("UIHall"));
  // The capture must come before the manager, since the error is logged in its constructor.
  LogCapture log(engine::LogLevel::Error);
  UIMgr mgr(engine.assets());
  EXPECT_TRUE(log.Contains("UIRoot not found"));
  EXPECT_EQ(mgr.GetUIParent(UIType::WindowUI), nullptr);
  // With no layer to hang it on, the screen is still created and tracked, so a lookup by path
  // finds it.
  engine::SceneObject* hall = mgr.CreateUIByPath("Game/UI/UIHall", true);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(mgr.GetUIByPath("Game/UI/UIHall"), Screen(hall));
}

// AirUIBase: a click on a named button reaches the screen's handler with the button's name;
// the close button closes the screen.
class AirUIBaseTest : public skyhull_test::UIFrameworkTest {};

TEST_F(AirUIBaseTest, ButtonsReportTheirNamesAndTheCloseButtonCloses) {
  auto button = [](engine::Scene& scene, engine::Transform* parent, const char* name, float y) {
    engine::SceneObject* o = scene.CreateObject<engine::RectTransform>(name, parent);
    auto& rt = static_cast<engine::RectTransform&>(o->transform());
    rt.sizeDelta({300, 120});
    rt.anchoredPosition({0, y});
    o->AddComponent<engine::Image>();
    return engine::Ref<engine::Button>(o->AddComponent<engine::Button>());
  };
  engine.assets().Register("Test/UI/Buttons", [&](engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* o = scene.CreateObject<engine::RectTransform>("Buttons", parent);
    auto* screen = o->AddComponent<ButtonScreen>();
    // The buttons are assigned inside the builder, so they are already in place when the manager
    // receives the screen.
    screen->M_Buttons = {button(scene, &o->transform(), "BtnStart", 300), button(scene, &o->transform(), "BtnShop", 0)};
    screen->M_CloseButton = button(scene, &o->transform(), "BtnClose", -300);
    return o;
  });
  UIMgr mgr(engine.assets());
  auto* screen = mgr.CreateUIByPath<ButtonScreen>("Test/UI/Buttons", true);
  ASSERT_NE(screen, nullptr);
  // The close button destroys the screen, after which the raw pointer must not be used. The
  // reference can still be asked whether the screen is gone.
  engine::Ref<ButtonScreen> ref(screen);

  // Screen y grows upwards and the centre is 960, so the button at 0 is hit at 960, the one at 300
  // at 1260 and the one at -300 at 660. BtnShop is clicked first, so it comes first in the list
  // although it was added second.
  pointer.Click({540, 960});
  pointer.Click({540, 1260});
  EXPECT_EQ(screen->clicks, (std::vector<std::string>{"BtnShop", "BtnStart"}));

  pointer.Click({540, 660});
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(mgr.openCount(), 0u);
}

}  // namespace

// The floating messages: queues per key, the cap per key, replacement and how long each stays.
#include "ui/screens/ui_simple_msg.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "ui/screens/menu_screen_fixture.h"

namespace {

// Opens the two message screens and times the floating messages on them. Each test shows a
// message, runs the engine to just before and just after the moment it should go, and counts what
// is still shown under its key. Both screens are of one type but separate objects, and the fleet
// size goes to the planes one.
class UISimpleMsgTest : public skyhull_test::MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    msg = Open<UISimpleMsg>("Game/UI/UISimpleMsg");
    planes = Open<UISimpleMsg>("Game/UI/UISimpleMsgPlanes");
    ASSERT_NE(msg, nullptr);
    ASSERT_NE(planes, nullptr);
  }
  UISimpleMsg* msg = nullptr;
  UISimpleMsg* planes = nullptr;
};

TEST_F(UISimpleMsgTest, BothMessageScreensSitOnTheTopLayer) {
  EXPECT_EQ(msg->UIType(), OrvBasic::UI::UIType::TopUI);
  EXPECT_EQ(&msg->transform().parent()->gameObject(),
            &main->UIMgr()->GetUIParent(OrvBasic::UI::UIType::TopUI)->gameObject());
}

TEST_F(UISimpleMsgTest, ASecondMessageWhileTheFirstRisesIsIgnored) {
  msg->ShowSimpleMsg("Balance is insufficient", 45, 200, 1, 1);
  RunSeconds(0.5);
  msg->ShowSimpleMsg("Balance is insufficient", 45, 200, 1, 1);
  EXPECT_EQ(msg->ShownCount("Balance is insufficient"), 1);
  // Other texts have queues of their own.
  msg->ShowSimpleMsg("Another", 45, 200, 1, 1);
  EXPECT_EQ(msg->ShownCount("Another"), 1);
  // Together with the 0.5 s above this makes 1.1 s, past the first message's one second, so its
  // key is free again.
  RunSeconds(0.6);
  EXPECT_EQ(msg->ShownCount("Balance is insufficient"), 0);
  msg->ShowSimpleMsg("Balance is insufficient", 45, 200, 1, 1);
  EXPECT_EQ(msg->ShownCount("Balance is insufficient"), 1);
}

TEST_F(UISimpleMsgTest, AMessageRisesToItsOffsetOverItsTime) {
  msg->ShowSimpleMsg("Hello", 45, 200, 1, 2);
  RunSeconds(0.95);
  ASSERT_EQ(msg->ShownCount("Hello"), 1);
  // The message just shown is taken as the screen's last child.
  const engine::Transform& box = *msg->transform().GetChild(msg->transform().childCount() - 1);
  // After 0.95 of its one second the box must be near the offset of 200 but not beyond it.
  EXPECT_GT(box.localPosition().y, 150.0f);
  EXPECT_LE(box.localPosition().y, 200.0f);
}

TEST_F(UISimpleMsgTest, TheCountdownMessageStaysThreePointThreeSeconds) {
  msg->ShowSimpleMsgAinmainThree("60s", 66, engine::Color::white(), 350, 1);
  // 3.2 s and then 3.4 s bracket the 3.3 s stay.
  RunSeconds(3.2);
  EXPECT_EQ(msg->ShownCount("60s"), 1);
  RunSeconds(0.2);
  EXPECT_EQ(msg->ShownCount("60s"), 0);
}

TEST_F(UISimpleMsgTest, TheTipPopGoesEightTenthsOfASecondAfterItsPop) {
  msg->ShowSimpleMsgAinmainTwo("Pop", 50, engine::Color::white(), 100, 1);
  // 1.9 s and then 2.1 s bracket an end at 2.0 s, which is 0.8 s after a pop of 1.2 s.
  RunSeconds(1.9);
  EXPECT_EQ(msg->ShownCount("Pop"), 1);
  RunSeconds(0.2);
  EXPECT_EQ(msg->ShownCount("Pop"), 0);
}

TEST_F(UISimpleMsgTest, ANewFleetSizeReplacesTheOneShownAtOnce) {
  const engine::Color light{0.2f, 0.6f, 1.0f, 1.0f};
  planes->ShowSimpleMsgSkyhullChild("5", 70, light, -120, 110, 1);
  RunSeconds(0.3);
  planes->ShowSimpleMsgSkyhullChild("6", 70, light, -120, 110, 1);
  EXPECT_EQ(planes->ShownCount(UISimpleMsg::kSkyhullChildKey), 1);
  EXPECT_EQ(planes->NewestText(UISimpleMsg::kSkyhullChildKey), "6");
  // The pop of "5" was stopped: "6" stays its own full 1.2 s pop and 0.5 s after it.
  RunSeconds(1.6);
  // "6" is due to go at 1.2 + 0.5 = 1.7 s, so it is still up at 1.6 s and gone at 1.8 s. Had the
  // timing of "5" run on, it would have ended 1.7 - 0.3 = 1.4 s after "6" appeared.
  EXPECT_EQ(planes->ShownCount(UISimpleMsg::kSkyhullChildKey), 1);
  RunSeconds(0.2);
  EXPECT_EQ(planes->ShownCount(UISimpleMsg::kSkyhullChildKey), 0);
}

}  // namespace

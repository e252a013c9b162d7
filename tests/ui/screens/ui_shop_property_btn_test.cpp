// The hall's shop upgrade buttons: price, level, grey-out, purchase and the pressed look.
#include "ui/screens/ui_shop_property_btn.h"

#include <gtest/gtest.h>

#include <any>
#include <limits>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"
#include "ui/framework/ui_type.h"
#include "ui/screens/menu_screen_fixture.h"
#include "ui/screens/ui_shop_buy_button.h"
#include "ui/screens/ui_simple_msg.h"

namespace {

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// Builds upgrade buttons on a bare test screen and checks that price, level, touch and grey-out
// agree with the user's gold and the shop's level indices. Setting gold through the user config
// refreshes the buttons, which is why the tests usually set it after Make. A purchase can go two
// ways: Buy sends a pointer click, which a greyed button never receives, while a direct OnBuy call
// skips that barrier and tests the checks inside the purchase itself. The receiver registered in
// SetUp counts the shop events.
class UIPropertyBtnBaseTest : public skyhull_test::MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    EventDispatch::RegisterReceiver<std::any>(EventConst::UpdateShopSkill,
                                              EventDispatchSync::Action<std::any>([this](std::any) { ++shopEvents; }));
  }
  UIPropertyBtnBase* Make(ShopSkillType type, float x) {
    // The buttons sit in a screen opened through the UI manager, as in the hall.
    engine.assets().Register("Test/ShopScreen", [](engine::Scene& scene, engine::Transform* parent) {
      return scene.CreateObject<engine::RectTransform>("ShopScreen", parent);
    });
    engine::SceneObject* screen = main->UIMgr()->CreateUIByPath("Test/ShopScreen", true);
    UIPropertyBtnBase* btn = BuildPropertyBtn(&screen->transform(), "Btn" + std::to_string(static_cast<int>(type)), type, "Upgrade");
    static_cast<engine::RectTransform&>(btn->transform()).anchoredPosition({x, 0});
    // Init is called by hand once the button has its place in the screen; the tests read its texts
    // only after that.
    btn->Init();
    return btn;
  }
  static std::string Gold(UIPropertyBtnBase* b) { return b->texGold->text(); }
  static std::string Level(UIPropertyBtnBase* b) { return b->texValue->text(); }
  // The click area is the buy button's target graphic: with raycasts off, the pointer finds
  // nothing to press.
  static bool Touchable(UIPropertyBtnBase* b) { return b->buyBtn->targetGraphic()->raycastTarget(); }
  static bool Greyed(UIPropertyBtnBase* b) {
    // Starts from true, so a single effect left off makes the answer false. The upgrade graphic
    // must be hidden as well for the button to count as greyed.
    bool all = true;
    for (auto& e : b->uIEffects) all = all && e->enabled();
    return all && !b->uiUpGrapImage->activeSelf();
  }
  void Buy(UIPropertyBtnBase* b) { Click(b->buyBtn->gameObject(), b->buyBtn->name()); }

  UserConfig& user() { return *main->UserCfg(); }
  ShopSkillConfig& shop() { return *main->shopSkillCfg(); }
  int32_t shopEvents = 0;
};

TEST_F(UIPropertyBtnBaseTest, GoldEqualToThePriceBuysTheLevelAndLeavesNothing) {
  UIPropertyBtnBase* range = Make(ShopSkillType::SkillAttackRange, 0);
  const int64_t price = shop().SkillAttackRanges[0].goldValue;
  // Exactly the price, to pin the boundary: equal gold is enough, and the purchase must bring the
  // balance to 0.
  user().Gold(price);
  EXPECT_EQ(Level(range), "Level 1");
  EXPECT_EQ(Gold(range), std::to_string(price));
  EXPECT_TRUE(Touchable(range));
  EXPECT_FALSE(Greyed(range));

  Buy(range);
  EXPECT_EQ(user().Gold(), 0);
  // Indices count from 0 and labels from 1, so index 1 reads "Level 2" and shows the price held in
  // entry 1.
  EXPECT_EQ(shop().SkillAttackRangeIndex(), 1);
  EXPECT_EQ(Level(range), "Level 2");
  EXPECT_EQ(Gold(range), std::to_string(shop().SkillAttackRanges[1].goldValue));
  EXPECT_EQ(shopEvents, 1);
  // Nothing left to pay the next level with.
  EXPECT_FALSE(Touchable(range));
  EXPECT_TRUE(Greyed(range));
}

TEST_F(UIPropertyBtnBaseTest, TheLastLevelReadsMaxAndCannotBeBought) {
  // The last valid index is the size less one; set before Make, it has the button start out at its
  // top level.
  shop().SkillAttackRateIndex(static_cast<int32_t>(shop().SkillAttackRates.size()) - 1);
  UIPropertyBtnBase* rate = Make(ShopSkillType::SkillAttackRate, 0);
  // Gold far beyond need, so that the top level is the only reason left for the refusal.
  user().Gold(1'000'000);
  EXPECT_EQ(Gold(rate), "Max");
  EXPECT_EQ(Level(rate), "Level " + std::to_string(shop().SkillAttackRates.size()));
  EXPECT_FALSE(Touchable(rate));
  rate->OnBuy();
  EXPECT_EQ(user().Gold(), 1'000'000);
  EXPECT_EQ(shopEvents, 0);
}

TEST_F(UIPropertyBtnBaseTest, APurchaseGreysOutTheButtonsThatCanNoLongerBePaid) {
  UIPropertyBtnBase* range = Make(ShopSkillType::SkillAttackRange, -300);
  UIPropertyBtnBase* rate = Make(ShopSkillType::SkillAttackRate, 300);
  // Enough for either upgrade alone but one coin short of both: with prices of 100 and 150 it
  // would be 249, and buying the first would leave 149 for the second.
  user().Gold(shop().SkillAttackRanges[0].goldValue + shop().SkillAttackRates[0].goldValue - 1);
  ASSERT_TRUE(Touchable(range));
  ASSERT_TRUE(Touchable(rate));
  Buy(range);
  EXPECT_EQ(shop().SkillAttackRangeIndex(), 1);
  EXPECT_FALSE(Touchable(rate));
  EXPECT_TRUE(Greyed(rate));
  // A greyed button takes no touch: the press goes nowhere.
  Buy(rate);
  EXPECT_EQ(shop().SkillAttackRateIndex(), 0);
}

TEST_F(UIPropertyBtnBaseTest, GoldLostSinceTheRefreshShowsTheMessageAndBuysNothing) {
  auto* msg = Open<UISimpleMsg>("Game/UI/UISimpleMsg");
  main->UISimpleMsg(msg);
  UIPropertyBtnBase* range = Make(ShopSkillType::SkillAttackRange, 0);
  user().Gold(shop().SkillAttackRanges[0].goldValue);
  // Behind the buttons' back: no UpdateGold, so the button still looks affordable.
  engine.prefs().SetString("Gold", "10");
  skyhull_test::LogCapture log(engine::LogLevel::Debug);
  range->OnBuy();
  // The second attempt comes while the first message is still up, so the count below must stay at
  // 1 although both were refused.
  range->OnBuy();
  EXPECT_TRUE(log.Contains("金币不足"));
  // The balance has to be read again at the moment of purchase; trusting the button's affordable
  // look would sell a level for gold that is gone.
  EXPECT_EQ(user().Gold(), 10);
  EXPECT_EQ(shop().SkillAttackRangeIndex(), 0);
  EXPECT_EQ(msg->ShownCount("Balance is insufficient"), 1);
  EXPECT_EQ(msg->NewestText("Balance is insufficient"), "Balance is insufficient");
}

TEST_F(UIPropertyBtnBaseTest, TheFaceSinksWhilePressedAndSpringsBack) {
  UIPropertyBtnBase* range = Make(ShopSkillType::SkillAttackRange, 0);
  user().Gold(1000);
  UISkillBuyButton* buy = range->buyBtn.Get();
  engine::RectTransform* face = buy->rectTransforms[0].Get();
  const engine::Vector2 rest = face->anchoredPosition();
  pointer.Press(ScreenOf(buy->gameObject()));
  // The shift is measured from the resting place, by the button's own yOffset, and the release
  // must undo it in full.
  EXPECT_NEAR(face->anchoredPosition().y, rest.y + buy->yOffset, 1e-3f);
  pointer.Release();
  EXPECT_NEAR(face->anchoredPosition().y, rest.y, 1e-3f);
  // Press and release on the same button make a full click, so the level is bought as well.
  EXPECT_EQ(shop().SkillAttackRangeIndex(), 1);
}

}  // namespace

namespace {

// A price typed into the tuning panel below 0 (down to the lowest 64-bit value) buys nothing
// and pays nothing.
TEST_F(UIPropertyBtnBaseTest, ANegativePriceIsRefused) {
  // The lowest value of the field's own type is the extreme case: taking it away from any balance
  // of 0 or more would overflow.
  shop().SkillAttackRanges[0].goldValue = std::numeric_limits<decltype(shop().SkillAttackRanges[0].goldValue)>::min();
  UIPropertyBtnBase* range = Make(ShopSkillType::SkillAttackRange, 0);
  user().Gold(100);
  // With 100 gold, a bare check that the gold covers the price would pass for any negative price,
  // and paying it would add gold. The price itself must therefore be refused.
  range->OnBuy();
  EXPECT_EQ(user().Gold(), 100);
  EXPECT_EQ(shop().SkillAttackRangeIndex(), 0);
}

}  // namespace

// The digit-sprite number displays, the counting animation and the fill bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/image.h"
#include "ui/framework/num_font.h"
#include "ui/framework/progress_bar.h"
#include "ui/framework/ui_framework_fixture.h"
#include "ui/framework/ui_num_gun.h"
#include "ui/framework/ui_number.h"

namespace {

using OrvBasic::UI::NumFont;
using OrvBasic::UI::UINumber;
using OrvBasic::UI::UINumberX;

// Digit sprites named after their digit, 20 by 30 pixels.
NumFont* MakeFont(engine::SceneObject& holder) {
  // The sprites are stored under the text of their digit, the same text SpriteName later reads
  // back from the name. The 20 by 30 rect matters too: UINumberXTest expects each slot it makes to
  // take that size.
  auto* font = holder.AddComponent<NumFont>();
  for (int32_t d = 0; d <= 9; ++d) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::to_string(d);
    sprite->rect = {0, 0, 20, 30};
    font->SetSprite(std::to_string(d), sprite);
  }
  return font;
}

// "-" marks an image that is there but has no sprite. Shown uses "_" for a hidden slot, so the two
// states stay apart in a comparison.
std::string SpriteName(const engine::Image& image) { return image.sprite() ? image.sprite()->name : "-"; }

class NumberTest : public skyhull_test::UIFrameworkTest {
 protected:
  void SetUp() override {
    // The base set-up fills root, which the next line needs to find the canvas object that carries
    // the font.
    UIFrameworkTest::SetUp();
    font = MakeFont(root.canvas->transform().gameObject());
  }
  NumFont* font = nullptr;
};

class UINumberTest : public NumberTest {
 protected:
  // Builds a new number with its own holder on each call, so cases in a loop do not share slots or
  // a remembered value. The slots go into numbers in creation order, and with zero slots the list
  // stays empty. They all sit at the same position, because these tests read the order of the
  // digits and not their places.
  UINumber* Make(size_t slots, UINumber::AlignType align, bool showZreo) {
    engine::RectTransform& holder = Rect("Number", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    auto* number = holder.gameObject().AddComponent<UINumber>();
    number->font = font;
    number->align = align;
    number->showZreo = showZreo;
    for (size_t i = 0; i < slots; ++i) {
      engine::RectTransform& slot = Rect("slot" + std::to_string(i), &holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 30});
      number->numbers.emplace_back(slot.gameObject().AddComponent<engine::Image>());
    }
    return number;
  }
  // One character per slot: its digit, or '_' when hidden.
  static std::string Shown(const UINumber& number) {
    std::string out;
    // A hidden slot is one whose object is inactive. Its old sprite may still be set, so
    // activeSelf has to be asked first.
    for (const auto& slot : number.numbers) out += slot->gameObject().activeSelf() ? SpriteName(*slot) : "_";
    return out;
  }
};

TEST_F(UINumberTest, LaysDigitsIntoItsSlots) {
  using A = UINumber::AlignType;
  struct Case {
    size_t slots;
    A align;
    bool showZreo;
    int64_t value;
    const char* shown;
  };
  // Too few slots keep the leading digits: 123456 in four slots shows 1234. Spare slots on the
  // right-aligned side show zeros or hide, depending on showZreo, while left alignment hides the
  // spare ones even with showZreo on. A negative value is drawn as 0, so -5 in three slots gives
  // "__0". A number without slots draws nothing.
  const Case cases[] = {
      {4, A::rihgt, true, 42, "0042"},    {4, A::rihgt, false, 42, "__42"}, {4, A::left, true, 42, "42__"},
      {4, A::rihgt, true, 123456, "1234"}, {4, A::left, false, 123456, "1234"}, {3, A::rihgt, false, -5, "__0"},
      {3, A::rihgt, true, 0, "000"},       {0, A::rihgt, true, 7, ""},
  };
  for (const Case& c : cases) {
    UINumber* number = Make(c.slots, c.align, c.showZreo);
    number->Value(c.value);
    EXPECT_EQ(Shown(*number), c.shown) << c.value << " in " << c.slots << " slots";
  }
}

TEST_F(UINumberTest, TheSameValueDoesNotRedraw) {
  UINumber* number = Make(2, UINumber::AlignType::rihgt, false);
  number->Value(7);
  // Clearing the sprite by hand makes a redraw visible. Were the second Value(7) to draw again,
  // slot 1 would read "7" and not "-". The change to 8 then shows that drawing still works.
  number->numbers[1]->sprite(nullptr);
  number->Value(7);
  EXPECT_EQ(Shown(*number), "_-");
  number->Value(8);
  EXPECT_EQ(Shown(*number), "_8");
}

class UINumberXTest : public NumberTest {
 protected:
  UINumberX* Make(UINumberX::AlignType align, float space) {
    engine::RectTransform& holder = Rect("NumberX", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    // An arbitrary layer set before any slot exists, so the test can tell that new slots take over
    // the layer of their holder.
    holder.gameObject().layer(9);
    auto* number = holder.gameObject().AddComponent<UINumberX>();
    number->font = font;
    number->align = align;
    number->space = space;
    return number;
  }
};

TEST_F(UINumberXTest, MakesSlotsOnDemandAndPlacesThemByAlignment) {
  using A = UINumberX::AlignType;
  struct Case {
    A align;
    float x0, x1, x2;
  };
  // The three digits stand 20 apart, and the alignment decides which one sits at x = 0. Right
  // alignment puts the last digit there (-40, -20, 0), centre the middle one (-20, 0, 20) and left
  // the first (0, 20, 40).
  for (const Case& c : {Case{A::rihgt, -40, -20, 0}, Case{A::center, -20, 0, 20}, Case{A::left, 0, 20, 40}}) {
    UINumberX* number = Make(c.align, 20);
    number->Value(123);
    ASSERT_EQ(number->slots().size(), 3u);
    const float xs[] = {c.x0, c.x1, c.x2};
    for (size_t p = 0; p < 3; ++p) {
      engine::Image* slot = number->slots()[p].Get();
      // A slot made on demand is named after its index. The value 123 has digit p + 1 at index p,
      // so the sprite check below needs no table.
      EXPECT_EQ(slot->gameObject().name(), std::to_string(p));
      EXPECT_EQ(slot->gameObject().layer(), 9);
      EXPECT_EQ(slot->transform().parent(), &number->transform());
      EXPECT_EQ(SpriteName(*slot), std::to_string(p + 1));
      EXPECT_TRUE(slot->enabled());
      EXPECT_EQ(slot->transform().localPosition(), (engine::Vector3{xs[p], 1, 1})) << "digit " << p;
      skyhull_test::ExpectNear2(slot->rectTransform()->sizeDelta(), {20, 30});
    }
  }
}

TEST_F(UINumberXTest, ReusesChildrenAndDisablesSpareSlots) {
  UINumberX* number = Make(UINumberX::AlignType::rihgt, 20);
  Rect("spare", &number->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});  // no image: an empty slot
  Rect("second", &number->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().AddComponent<engine::Image>();

  // Both existing children become slots although 7 needs only one. The first has no image, so a
  // slot named "0" is made for it; the second brings its own image and is disabled as spare. Here
  // a spare slot keeps its object and only the image is switched off, unlike in UINumber.
  number->Value(7);
  ASSERT_EQ(number->slots().size(), 2u);
  EXPECT_EQ(number->slots()[0]->gameObject().name(), "0");  // made for the empty first child
  EXPECT_EQ(SpriteName(*number->slots()[0]), "7");
  EXPECT_FALSE(number->slots()[1]->enabled());

  number->Value(-3);  // drawn as 0
  EXPECT_EQ(SpriteName(*number->slots()[0]), "0");
  // The second digit brings the spare slot back: it must be enabled again and show 8, while still
  // being the child named "second".
  number->Value(98);
  EXPECT_EQ(number->slots()[1]->gameObject().name(), "second");
  EXPECT_TRUE(number->slots()[1]->enabled());
  EXPECT_EQ(SpriteName(*number->slots()[1]), "8");
}

// Adds nothing to the base; it only gives the font tests a suite name of their own.
class NumFontTest : public NumberTest {};

TEST_F(NumFontTest, AnswersDigitsOnly) {
  EXPECT_EQ(font->NumSprite(4)->name, "4");
  EXPECT_EQ(font->NumSprite(10), nullptr);
  EXPECT_EQ(font->NumSprite(-1), nullptr);
  // Neither key names a single digit, so both must leave the ten sprites alone. Passing null makes
  // a mix-up visible: were "12" taken for 1, NumSprite(1) would turn null in the loop below.
  font->SetSprite("12", nullptr);
  font->SetSprite("x", nullptr);
  for (int32_t d = 0; d <= 9; ++d) EXPECT_NE(font->NumSprite(d), nullptr);
}

class UINumGunTest : public NumberTest {
 protected:
  void SetUp() override {
    NumberTest::SetUp();
    engine::SceneObject* o = scene().CreateObject("Gun");
    shown = o->AddComponent<OrvBasic::UI::UINumBase>();
    gun = o->AddComponent<OrvBasic::UI::UINumGun>();
    // The gun writes its count into this display, so the tests read progress from shown and ask
    // the gun only whether it is still counting.
    gun->num = shown;
  }
  // Quarter seconds keep the clock exact.
  void Seconds(float s) {
    // One second is four steps, and half a second is two. A remainder below a quarter second is
    // dropped by the cast, so pass multiples of 0.25.
    for (int32_t i = 0; i < static_cast<int32_t>(s * 4); ++i) engine.Step(0.25);
  }
  OrvBasic::UI::UINumBase* shown = nullptr;
  OrvBasic::UI::UINumGun* gun = nullptr;
};

TEST_F(UINumGunTest, CountsLinearlyOverItsTime) {
  // SetData already shows the start value, but counting waits for GunDong. Halfway through the two
  // seconds the display reads 0 + 100 * 1/2 = 50. Time beyond the end must not push it past 100.
  gun->SetData(0, 100, 2);
  EXPECT_EQ(shown->Value(), 0);
  gun->GunDong();
  Seconds(1);
  EXPECT_EQ(shown->Value(), 50);
  Seconds(1);
  EXPECT_EQ(shown->Value(), 100);
  EXPECT_FALSE(gun->counting());
  Seconds(1);
  EXPECT_EQ(shown->Value(), 100);

  // -1 keeps the time; the count may go down.
  gun->SetData(40, 20, -1);
  EXPECT_EQ(shown->Value(), 40);
  gun->GunDong();
  Seconds(0.5f);
  // The two seconds from the first run still apply, so half a second is a quarter of the way: 40 -
  // 20 * 0.25 = 35.
  EXPECT_EQ(shown->Value(), 35);
}

// With a duration of zero there is no span to divide the elapsed time by, so the first step has to
// go straight to the end value and finish the count.
TEST_F(UINumGunTest, WithoutATimeItLandsOnTheEnd) {
  gun->SetData(3, 9, 0);
  gun->GunDong();
  engine.Step();
  EXPECT_EQ(shown->Value(), 9);
  EXPECT_FALSE(gun->counting());
}

// Needs no members of its own; the name groups the bar test.
class ProgressBarTest : public skyhull_test::UIFrameworkTest {};

TEST_F(ProgressBarTest, FillsOnlyOnAChangeAndLetsGoOfTheSpriteWhenDestroyed) {
  engine::RectTransform& rt = Fill("Bar");
  auto* fill = rt.gameObject().AddComponent<engine::Image>();
  fill->sprite(std::make_shared<engine::Sprite>());
  auto* bar = rt.gameObject().AddComponent<OrvBasic::UI::ProgressBar>();
  bar->_value = fill;
  // The bar starts at -1, outside the range of a real fill, so the value 0.5 that follows counts
  // as a change.
  EXPECT_FLOAT_EQ(bar->Progress(), -1);
  bar->Progress(0.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  // The fill is altered behind the bar's back. Setting 0.5 again must leave the 0.9 in place,
  // which shows that an equal value does not touch the image.
  fill->fillAmount(0.9f);
  bar->Progress(0.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.9f);
  bar->SetText("50%");  // no text: nothing to do

  // Only the bar component is destroyed, not its object, so the image is still there to be read
  // after the step and must have lost its sprite.
  scene().Destroy(bar);
  engine.Step();
  EXPECT_EQ(fill->sprite(), nullptr);
}

}  // namespace

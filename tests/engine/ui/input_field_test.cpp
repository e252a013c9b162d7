// InputField: focus by press, edits from typed text and Backspace, the change and end-edit
// reports, and the limits on what it takes.
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
class InputFieldTest : public skyhull_test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Image* box = Box("name field", {540, 1000}, {600, 100});
    field = box->gameObject().AddComponent<InputField>();
    RectTransform& label = Rect("Text", &box->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    text = label.gameObject().AddComponent<Text>();
    RectTransform& hint = Rect("Placeholder", &box->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    placeholderText = hint.gameObject().AddComponent<Text>();
    placeholderText->text("Your name");
    field->textComponent(text);
    field->placeholder(placeholderText);
    // Both reports are recorded in order, so a test can check how often they came as well as what
    // they carried.
    field->onValueChanged().AddListener([this](const std::string& v) { changes.push_back(v); });
    field->onEndEdit().AddListener([this](const std::string& v) { ends.push_back(v); });
  }
  // The listeners write into this fixture, which goes before the engine does.
  void TearDown() override {
    field->onValueChanged().RemoveAllListeners();
    field->onEndEdit().RemoveAllListeners();
  }
  // The text is captured by value because the queued closure holds it until the input is applied.
  // The step then lets the field see it.
  void Type(const std::string& utf8) {
    engine.QueueInput([utf8](Input& in) { in.AddText(utf8); });
    engine.Step();
  }
  // Press and release get a frame each, so a second tap of the same key counts as a new press.
  void Tap(Key key) {
    engine.QueueInput([key](Input& in) { in.SetKey(key, true); });
    engine.Step();
    engine.QueueInput([key](Input& in) { in.SetKey(key, false); });
    engine.Step();
  }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholderText = nullptr;
  std::vector<std::string> changes, ends;
};
}  // namespace

TEST_F(InputFieldTest, EditsWhileFocusedAndReportsChangesAndTheEnd) {
  // Typed before any focus, this must reach neither the text nor the list of changes checked at
  // the end.
  Type("ignored");
  EXPECT_FALSE(field->isFocused());
  pointer.Click({540, 1000});
  ASSERT_TRUE(field->isFocused());
  Type("Al");
  Type("x");
  Tap(Key::Backspace);
  Type("é");
  EXPECT_EQ(field->text(), "Alé");
  EXPECT_EQ(text->text(), "Alé");
  EXPECT_FALSE(placeholderText->enabled());
  Tap(Key::Return);
  EXPECT_FALSE(field->isFocused());
  // One report for each edit, Backspace included: Al, Alx, Al, Alé. The end is reported once, with
  // the final text.
  EXPECT_EQ(changes, (std::vector<std::string>{"Al", "Alx", "Al", "Alé"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Alé"}));
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  // A second control well away from the field, whose box covers y 950 to 1050, so the press lands
  // on something else that takes it.
  Box("other", {540, 300}, {200, 100})->gameObject().AddComponent<Button>();
  pointer.Click({540, 1000});
  Type("Bo");
  pointer.Click({540, 300});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Bo"}));
}

TEST_F(InputFieldTest, TextIsSanitizedAndLimited) {
  struct Case {
    int32_t limit;
    std::string typed, expected;
  };
  // A limit of 0 means no limit. Limits count characters, not bytes: 日本語 is nine bytes in UTF-8
  // and a limit of 2 keeps 日本, six bytes. The first literal is split because c is a hex digit and
  // would otherwise become part of the \x01 escape.
  const Case cases[] = {
      {0, "a\tb\x01" "c", "abc"},
      {3, "abcdef", "abc"},
      {2, "日本語", "日本"},
      {0, "<color=red>x</color>", "<color=red>x</color>"},
  };
  for (const Case& c : cases) {
    field->characterLimit(c.limit);
    // Empties the field without a report, so each case starts from nothing.
    field->SetTextWithoutNotify("");
    field->text(c.typed);
    EXPECT_EQ(field->text(), c.expected) << c.typed;
  }
  EXPECT_FALSE(text->supportRichText()) << "typed text is shown as typed";
}

TEST_F(InputFieldTest, BackspaceRemovesAWholeCharacter) {
  field->SetTextWithoutNotify("名字");
  pointer.Click({540, 1000});
  Tap(Key::Backspace);
  EXPECT_EQ(field->text(), "名");
  Tap(Key::Backspace);
  // The second Backspace already emptied the field; this one must do nothing on empty text.
  Tap(Key::Backspace);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholderText->enabled());
}

TEST_F(InputFieldTest, ReadOnlyOrNotInteractableFieldsTakeNoFocus) {
  field->readOnly(true);
  pointer.Click({540, 1000});
  Type("x");
  EXPECT_EQ(field->text(), "");
  // Cleared again so that only the interactable flag can be what refuses the next click.
  field->readOnly(false);
  field->interactable(false);
  pointer.Click({540, 1000});
  EXPECT_FALSE(field->isFocused());
}

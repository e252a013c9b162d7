// Selectable: the pressed look (sprite swap or colour tint) follows the press, and the disabled
// look follows interactable and the canvas groups above.
#include "engine/ui/selectable.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
using SelectableTest = skyhull_test::UITest;
}

TEST_F(SelectableTest, SpriteSwapShowsThePressedSpriteWhilePressed) {
  Image* img = Box("start", {540, 500}, {300, 120});
  // The sprites have no texture, because only which sprite is active is compared.
  SpritePtr normal = MakeSprite("btn", nullptr), pressed = MakeSprite("btn_p", nullptr);
  img->sprite(normal);
  auto* button = img->gameObject().AddComponent<Button>();
  button->transition(Selectable::Transition::SpriteSwap);
  button->spriteState({nullptr, pressed, nullptr});

  EXPECT_EQ(img->activeSprite(), normal);
  pointer.Press({540, 500});
  EXPECT_EQ(img->activeSprite(), pressed);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  // The box covers y 440 to 560, so the pointer is far outside it while still held down.
  pointer.MoveTo({540, 1500}, 2);
  EXPECT_EQ(img->activeSprite(), pressed) << "pressed until released, wherever the finger is";
  pointer.Release();
  EXPECT_EQ(img->activeSprite(), normal);
  EXPECT_EQ(img->sprite(), normal) << "the designer's sprite is never replaced";
}

TEST_F(SelectableTest, ColourTintFollowsStateWithoutTouchingTheColour) {
  Image* img = Box("b", {540, 500}, {300, 120});
  // The image's own colour differs from every tint used below, so a tint written into it would
  // show up in the last check.
  img->color(Color(0.2f, 0.4f, 0.6f, 1));
  auto* button = img->gameObject().AddComponent<Button>();
  Selectable::ColorBlock colors;
  colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  colors.disabledColor = Color(1, 1, 1, 0.25f);
  button->colors(colors);
  pointer.Press({540, 500});
  EXPECT_EQ(img->tint(), Color(0.5f, 0.5f, 0.5f, 1));
  pointer.Release();
  // With no special state the tint is white, which leaves the image's colour unchanged when
  // multiplied.
  EXPECT_EQ(img->tint(), Color::white());

  // A canvas group above turning interactable off shows the disabled look by the next frame.
  SceneObject* parent = img->gameObject().parent();
  // The group is put on the parent, so the button's own interactable flag stays on and the
  // disabled look can only come from above.
  auto* group = parent->AddComponent<CanvasGroup>();
  group->interactable(false);
  // No pointer event reaches the button here, so it has to notice the group's change during the
  // frame.
  engine.Step();
  EXPECT_EQ(img->tint(), Color(1, 1, 1, 0.25f));
  // Press, release and disabling have all gone by, and the colour set at the start is still there.
  EXPECT_EQ(img->color(), Color(0.2f, 0.4f, 0.6f, 1));
}

// A run nobody sees does not look again at every late update: the look stays as it was shown,
// while the click still asks the canvas groups at the time.
TEST(SelectableUnseenTest, LooksNotAgainButStillAsksTheGroups) {
  EngineOptions options = skyhull_test::HeadlessOptions();
  options.controlStatesShown = false;
  Engine engine(options);
  UIRoot root = CreateUIRoot(engine.scene());
  SceneObject* holder = engine.scene().CreateObject<RectTransform>("holder", &root.main->transform());
  SceneObject* object = engine.scene().CreateObject<RectTransform>("b", &holder->transform());
  auto* img = object->AddComponent<Image>();
  auto* button = object->AddComponent<Button>();
  Selectable::ColorBlock colors;
  colors.disabledColor = Color(1, 1, 1, 0.25f);
  button->colors(colors);
  engine.Step();
  ASSERT_EQ(img->tint(), Color::white());

  auto* group = holder->AddComponent<CanvasGroup>();
  group->interactable(false);
  engine.Step();
  EXPECT_EQ(img->tint(), Color::white()) << "the disabled look is only drawn";
  EXPECT_FALSE(button->IsInteractable());
  group->interactable(true);
  EXPECT_TRUE(button->IsInteractable());
}

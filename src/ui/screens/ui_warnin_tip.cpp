// The warning banner's animation and template.
#include "ui/screens/ui_warnin_tip.h"

#include <cstdint>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/tween/tween_manager.h"
#include "ui/screens/screen_style.h"

// Builds a warning banner and plays its opening animation. BuildUIWarninTip creates the bars, the
// sign and the text and stores references to them in the component, and PlayAnim animates
// whichever of those references are set. The sequence it returns runs one step after another:
// white bar, red bar, then the message.
engine::Sequence UIWarninTip::PlayAnim(const std::string& text) {
  engine::Sequence seq = engine::Tween::NewSequence();
  // Both bars are collapsed before anything is queued. The red tween waits for the white one, so
  // without this the red bar would show at full width for the first 0.2 s.
  if (white) white->localScale({0.0f, 1.0f, 1.0f});
  if (red) red->localScale({0.0f, 1.0f, 1.0f});
  if (white) seq.Append(engine::Tween::ScaleX(white.Get(), 1.0f, 0.2f));
  if (red) seq.Append(engine::Tween::ScaleX(red.Get(), 1.0f, 0.3f));
  if (engine::Text* t = tipText.Get()) {
    t->supportRichText(true);
    t->text(text);
    t->visibleCharacters(0);
    engine::Ref<engine::Text> target = t;
    // Read after the text is set, so the typing runs to the length of the new message.
    const int32_t total = t->characterCount();
    seq.Append(engine::Tween::To<int32_t>([target] { return target ? target->visibleCharacters() : 0; },
                                          [target](int32_t n) {
                                            if (target) target->visibleCharacters(n);
                                          },
                                          total, 0.5f)
                   .SetLink(*t));
  }
  seq.SetLink(*this);
  // Started beside the sequence, not appended to it, so the sign already breathes while the bars
  // open.
  if (warning) TweenManager::PlayBreatheAnim(warning.Get(), 1.0f, 0.5f, 0.8f, 0.5f, true);
  return seq;
}

engine::SceneObject* BuildUIWarninTip(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIWarninTip");
  ScreenStyle::Place(root, {0.5f, 0.7f}, {0.0f, 0.0f}, {1080.0f, 160.0f});
  auto* tip = root->AddComponent<UIWarninTip>();
  engine::Image* whiteBar = ScreenStyle::MakeImage(scene, &root->transform(), "white", ScreenStyle::kWhite);
  ScreenStyle::Stretch(&whiteBar->gameObject());
  engine::Image* redBar =
      ScreenStyle::MakeImage(scene, &root->transform(), "red", ScreenStyle::kWhite, ScreenStyle::kBad);
  ScreenStyle::Stretch(&redBar->gameObject(), 8.0f);
  engine::Image* sign =
      ScreenStyle::MakeImage(scene, &root->transform(), "warning", ScreenStyle::kArrow, ScreenStyle::kGold);
  ScreenStyle::Place(&sign->gameObject(), {0.0f, 0.5f}, {110.0f, 0.0f}, {110.0f, 100.0f});
  engine::Text* text = ScreenStyle::MakeText(scene, &root->transform(), "tipText", "", ScreenStyle::kFontLarge);
  // PlayAnim skips a part whose reference is empty, so an assignment forgotten here gives no
  // error, only a part that does not move.
  tip->tipText = text;
  tip->white = &whiteBar->transform();
  tip->red = &redBar->transform();
  tip->warning = &sign->transform();
  return root;
}

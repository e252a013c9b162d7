// The kill-feed banner.
#include "ui/screens/ui_kill_info.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/tween/tween_manager.h"
#include "ui/screens/screen_style.h"

// Builds the kill banner hidden and, on each Init, writes the two coloured names as rich text and
// starts the same animation on the strip and on its text. The strip switches itself off when its
// own tween completes, so whoever shows the next kill must activate it again first.
std::string UIKillInfo::ColoredName(engine::Color color, const std::string& name) {
  return "<color=#" + engine::ToHtmlStringRGB(color) + ">" + name + "</color>";
}

void UIKillInfo::Init(const KillInfo& killInfo, float time, float stayTime) {
  const std::string killer = ColoredName(killInfo.killcolor, killInfo.KillerName);
  const std::string victim = ColoredName(killInfo.deaderColor, killInfo.DeaderName);
  transform().localScale({1.0f, 0.0f, 1.0f});
  if (infoText) {
    infoText->supportRichText(true);
    infoText->text(killer + " <icon name=0 </> " + victim);
    TweenManager::PlayKillInfoAnim(&infoText->transform(), time, stayTime);
  }
  // Held as a Ref and looked up when the tween completes, so a banner destroyed in the meantime is
  // skipped instead of reached through a stale pointer.
  engine::Ref<engine::SceneObject> banner = &gameObject();
  TweenManager::PlayKillInfoAnim(&transform(), time, stayTime).OnComplete([banner] {
    if (engine::SceneObject* o = banner.Get()) o->SetActive(false);
  });
}

engine::SceneObject* BuildUIKillInfo(engine::Scene& scene, engine::Transform* parent) {
  // Near black: the names are in their fleets' colours, the darkest of which (blue, purple)
  // need it to read.
  engine::Image* strip = ScreenStyle::MakePanel(scene, parent, "UIKillInfo", engine::Color(0.03f, 0.04f, 0.07f, 0.95f));
  engine::SceneObject* root = &strip->gameObject();
  auto* info = root->AddComponent<UIKillInfo>();
  engine::Text* text = ScreenStyle::MakeText(scene, &root->transform(), "infoText", "", ScreenStyle::kFontBody);
  // Init's markup asks for the icon by this same name, "0"; change both together.
  text->SetIcon("0", ScreenStyle::Sprite(ScreenStyle::kCross));
  info->infoText = text;
  root->SetActive(false);
  return root;
}

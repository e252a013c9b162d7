// SVSkinItem: the skin entry's picture, unlock text, swelling and layout.
#include "ui/screens/sv_skin_item.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_main.h"
#include "progression/user_config.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_sf_card_art.h"

void SVSkinItem::UpdataThisRenderItem(const AirSkinCfg& data) {
  m_data = data;
  if (engine::Image* image = shopImage.Get()) image->sprite(CardArt::Skin(data.shopSprite, index));
  GameMain* main = ScreenGame(*this);
  // Reaching the level hides the text without setting the unlock flag, unlike
  // SVMapItem::UpdateBtnStatus. At UnlockLevel 4, level 4 hides it and level 3 shows "Level 4
  // unlock". Without a profile the flag alone decides.
  const bool reached = main != nullptr && main->UserCfg() != nullptr && main->UserCfg()->EXLevel() >= data.UnlockLevel;
  if (engine::Text* info = levelInfoTex.Get()) {
    const bool locked = !data.isUnLock() && !reached;
    info->gameObject().SetActive(locked);
    if (locked) info->text("Level " + std::to_string(std::max(0, data.UnlockLevel)) + " unlock");
  }
}

// The scale changes by 1 per second, so the way from 1 to 1.3 takes 0.3 s at any frame rate. The
// clamp stops the overshoot: 1.29 plus a step of 0.02 gives 1.3, not 1.31.
void SVSkinItem::Update() {
  const float step = engine::Engine::Get().clock().deltaTime();
  scale = std::clamp(isSelected() ? scale + step : scale - step, kMinScale, kMaxScale);
  // Scaling the root takes frame, picture and text along; at 1.3 the 460 wide entry measures 598.
  transform().localScale({scale, scale, scale});
}

// The entry has no button of its own; the selection that drives Update comes from the list through
// isSelected().
engine::SceneObject* BuildSVSkinItem(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "SVSkinItem");
  auto* item = root->AddComponent<SVSkinItem>();
  engine::Transform* t = &root->transform();
  Place(root, {0.5f, 0.5f}, {0, 0}, {460, 700});

  engine::Image* frame = MakePanel(scene, t, "Frame", kPanelLight);
  Stretch(&frame->gameObject());

  engine::Image* picture = MakeImage(scene, t, "ShopImage", kWhite);
  Place(&picture->gameObject(), {0.5f, 0.5f}, {0, 60}, {340, 340});
  picture->preserveAspect(true);
  picture->color(engine::Color::white());
  item->shopImage = picture;

  engine::Text* info = MakeText(scene, t, "LevelInfoTex", "", kFontBody, kGold);
  Place(&info->gameObject(), {0.5f, 0.0f}, {0, 110}, {440, 80});
  item->levelInfoTex = info;
  return root;
}

// UIPropertyBtnBase: the upgrade button's refresh and purchase, and its builder.
#include "ui/screens/ui_shop_property_btn.h"

#include <any>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/flow/game_main.h"
#include "progression/user_config.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_shop_buy_button.h"
#include "ui/screens/ui_simple_msg.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

ShopSkillConfig* Shop(const engine::Component& widget) {
  GameMain* main = ScreenGame(widget);
  return main != nullptr ? main->shopSkillCfg() : nullptr;
}

UserConfig* User(const engine::Component& widget) {
  GameMain* main = ScreenGame(widget);
  return main != nullptr ? main->UserCfg() : nullptr;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.Get()) t->text(std::move(value));
}

}  // namespace

void UIPropertyBtnBase::OnEnable() {
  if (UISkillBuyButton* buy = buyBtn.Get()) {
    // The action holds a Ref that is resolved at the call, so it does nothing once the Ref yields
    // null.
    engine::Ref<UIPropertyBtnBase> self(this);
    buy->Act = [self] {
      if (UIPropertyBtnBase* s = self.Get()) s->OnBuy();
    };
  }
  EventDispatch::RegisterReceiver(EventConst::UpdateGold, this, &UIPropertyBtnBase::OnUpdateGold);
}

void UIPropertyBtnBase::OnDisable() {
  // Without this, a release on the buy button could still buy while this component is disabled.
  if (UISkillBuyButton* buy = buyBtn.Get()) buy->Act = nullptr;
  EventDispatch::UnRegisterReceiver(EventConst::UpdateGold, this, &UIPropertyBtnBase::OnUpdateGold);
}

// The amount sent with the event is ignored; UpdateUI reads the gold from the user config itself.
void UIPropertyBtnBase::OnUpdateGold(int64_t) { Init(); }

void UIPropertyBtnBase::Init() {
  ShopSkillConfig* shop = Shop(*this);
  if (shop == nullptr) return;
  UpdateUI(shop->GetCurrentSkill(ShopSkillType), shop->GetCurentIndex(ShopSkillType));
}

void UIPropertyBtnBase::UpdateUI(const ShopSkillConfig::SkillProperty& skill, int32_t index) {
  ShopSkillConfig* shop = Shop(*this);
  UserConfig* user = User(*this);
  engine::Graphic* target = nullptr;
  if (UISkillBuyButton* buy = buyBtn.Get()) target = buy->targetGraphic();

  SetText(texValue, "Level " + std::to_string(index + 1));
  bool touchable = false;
  if (shop != nullptr && shop->IsMaxIndex(ShopSkillType)) {
    SetText(texGold, "Max");
  } else {
    SetText(texGold, std::to_string(skill.goldValue));
    touchable = user != nullptr && user->Gold() >= skill.goldValue;
  }
  if (target != nullptr) target->raycastTarget(touchable);
  property = skill;
  // Greyed out exactly when the buy button cannot be touched.
  const bool gray = target == nullptr || !target->raycastTarget();
  SetGray(gray);
}

void UIPropertyBtnBase::SetGray(bool isGray) {
  for (const auto& ref : uIEffects) {
    if (engine::GrayscaleEffect* effect = ref.Get()) effect->enabled(isGray);
    if (engine::SceneObject* marker = uiUpGrapImage.Get()) marker->SetActive(!isGray);
  }
}

void UIPropertyBtnBase::OnBuy() {
  ShopSkillConfig* shop = Shop(*this);
  UserConfig* user = User(*this);
  if (shop == nullptr || user == nullptr) return;
  if (shop->IsMaxIndex(ShopSkillType)) return;
  // A negative price (typed into the tuning panel) would pay the player for buying, and the
  // subtraction could overflow: it is refused like a price out of reach.
  if (property.goldValue < 0) {
    engine::Log::Warning("shop: price " + std::to_string(property.goldValue) + " below 0 refused");
    return;
  }
  if (user->Gold() < property.goldValue) {
    engine::Log::Debug("金币不足");
    if (GameMain* main = ScreenGame(*this))
      if (::UISimpleMsg* msg = main->UISimpleMsg()) msg->ShowSimpleMsg("Balance is insufficient", 45, 200, 1, 1);
    return;
  }
  // Lowering the gold refreshes every shop button (UpdateGold) before the level moves on. The
  // price and the level are stored together or not at all.
  engine::PrefsStore::Batch purchase = engine::Engine::Get().prefs().BeginBatch();
  user->Gold(user->Gold() - property.goldValue);
  shop->UpgradeShopSkill(ShopSkillType);
  purchase.Commit();
  UpdateUI(shop->GetCurrentSkill(ShopSkillType), shop->GetCurentIndex(ShopSkillType));
  EventDispatch::Dispatch<std::any>(EventConst::UpdateShopSkill, 0);
}

UIPropertyBtnBase* BuildPropertyBtn(engine::Transform* parent, const std::string& name, ::ShopSkillType type,
                                    const std::string& title) {
  using namespace ScreenStyle;
  if (parent == nullptr) return nullptr;
  engine::Scene& scene = parent->gameObject().scene();
  // The parts wake together once wired, whether or not a template is being built.
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject* root = MakeObject(scene, parent, name);
  Place(root, {0.5f, 0.5f}, {0, 0}, {300, 380});
  auto* btn = root->AddComponent<UIPropertyBtnBase>();
  btn->ShopSkillType = type;

  // The card face is the buy button; its contents sink with it while pressed.
  engine::Image* face = MakePanel(scene, &root->transform(), "BuyBtn", kPanelLight, true);
  // With a centred pivot, 155 is half of the height 310: the card rests on the root's bottom edge
  // and leaves the top 70 of the 380 free.
  Place(&face->gameObject(), {0.5f, 0.0f}, {0, 155}, {280, 310});
  auto* buy = face->gameObject().AddComponent<UISkillBuyButton>();
  // UpdateUI switches touches through this graphic; without it the button would stay grey.
  buy->targetGraphic(face);
  buy->transition(engine::Selectable::Transition::ColorTint);
  btn->buyBtn = buy;
  btn->uIEffects.push_back(face->gameObject().AddComponent<engine::GrayscaleEffect>());

  engine::SceneObject* content = MakeObject(scene, &face->gameObject().transform(), "Content");
  Stretch(content);
  // Only Content is listed, so the face, which takes the touches, keeps its place while pressed.
  // The cast is unchecked and relies on MakeObject giving the object a RectTransform.
  buy->rectTransforms.push_back(static_cast<engine::RectTransform*>(&content->transform()));

  // Everything sits on the face, so the button needs no room around it.
  engine::Text* heading = MakeText(scene, &content->transform(), "Title", title, kFontSmall, kTextDim);
  Place(&heading->gameObject(), {0.5f, 1.0f}, {0, -34}, {260, 44});
  engine::Text* level = MakeText(scene, &content->transform(), "TexValue", "Level 1", kFontBody, kText);
  Place(&level->gameObject(), {0.5f, 1.0f}, {0, -96}, {260, 60});
  btn->texValue = level;

  engine::Image* price = MakePanel(scene, &content->transform(), "Price", kButtonMain, false);
  Place(&price->gameObject(), {0.5f, 0.0f}, {0, 64}, {240, 92});
  // The price panel carries an effect of its own beside the face's, and SetGray switches both
  // together.
  btn->uIEffects.push_back(price->gameObject().AddComponent<engine::GrayscaleEffect>());
  engine::Image* coin = MakeImage(scene, &price->gameObject().transform(), "Coin", kCoin);
  Place(&coin->gameObject(), {0.0f, 0.5f}, {44, 0}, {60, 60});
  engine::Text* gold = MakeText(scene, &price->gameObject().transform(), "TexGold", "0", kFontBody, kTextDark);
  Place(&gold->gameObject(), {0.5f, 0.5f}, {28, 0}, {160, 80});
  btn->texGold = gold;

  // The marker: an arrow over the card's corner while the next level is affordable.
  engine::Image* marker = MakeImage(scene, &root->transform(), "UpGrap", kArrow, kGood);
  Place(&marker->gameObject(), {1.0f, 1.0f}, {-30, -84}, {56, 56});
  btn->uiUpGrapImage = &marker->gameObject();
  return btn;
}

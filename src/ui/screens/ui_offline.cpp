// UIOffline: the offline reward, paid once, and its panel.
#include "ui/screens/ui_offline.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_main.h"
#include "progression/offline_earnings.h"
#include "progression/user_config.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/screen_game.h"

void UIOffline::Start() {
  GameMain* main = ScreenGame(*this);
  goldReward = main != nullptr && main->OfflineEarnings() ? main->OfflineEarnings()->GetOfflineReward() : 0;
  if (engine::Text* text = coinTex.Get()) text->text("+" + std::to_string(goldReward));
}

void UIOffline::OnButtonClickCallBack(const std::string& buttonName, engine::Button*) {
  if (buttonName != "GetButton" || paid_) return;
  paid_ = true;
  GameMain* main = ScreenGame(*this);
  // The gold and the spent time are stored together: neither is paid twice nor lost.
  engine::PrefsStore::Batch reward = engine::Engine::Get().prefs().BeginBatch();
  if (main != nullptr && main->UserCfg() != nullptr) main->UserCfg()->Gold(main->UserCfg()->Gold() + goldReward);
  // The paid time is spent: a run that ends without a clean quit (killed, crashed) must not
  // pay the same hours again at the next start.
  if (main != nullptr && main->OfflineEarnings()) main->OfflineEarnings()->SetOfflineTime();
  reward.Commit();
  Close();
}

engine::SceneObject* BuildUIOffline(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "UIOffline");
  // The root fills its parent so that the backdrop, stretched inside it, can cover the whole area.
  Stretch(root);
  auto* screen = root->AddComponent<UIOffline>();
  // The dim takes every touch, so the hall under it waits.
  engine::Image* dim = MakeImage(scene, &root->transform(), "Backdrop", kWhite, {0.03f, 0.04f, 0.09f, 0.92f});
  Stretch(&dim->gameObject());
  dim->raycastTarget(true);

  engine::Image* panel = MakePanel(scene, &root->transform(), "Panel", kPanel, true);
  Place(&panel->gameObject(), {0.5f, 0.5f}, {0, 60}, {860, 760});
  engine::Transform* p = &panel->gameObject().transform();
  engine::Text* title = MakeText(scene, p, "Title", "Welcome back!", kFontTitle, kText);
  Place(&title->gameObject(), {0.5f, 1.0f}, {0, -100}, {800, 110});
  engine::Text* sub = MakeText(scene, p, "Sub", "Your fleet earned while you were away", kFontSmall, kTextDim);
  Place(&sub->gameObject(), {0.5f, 1.0f}, {0, -190}, {800, 60});
  engine::Image* coin = MakeImage(scene, p, "Coin", kCoin);
  Place(&coin->gameObject(), {0.5f, 0.5f}, {-190, 20}, {130, 130});
  engine::Text* amount = MakeText(scene, p, "CoinTex", "+0", kFontHuge, kGold, engine::TextAnchor::MiddleLeft);
  Place(&amount->gameObject(), {0.5f, 0.5f}, {150, 20}, {440, 170});
  // Start replaces the +0 through this reference; without it the reward would still be paid but
  // not shown.
  screen->coinTex = amount;
  // The object name must stay the same as the string tested in OnButtonClickCallBack, while the
  // label Collect can change freely.
  engine::Button* get = MakeButton(scene, p, "GetButton", "Collect", kButtonMain);
  Place(&get->gameObject(), {0.5f, 0.0f}, {0, 130}, {520, 160});
  screen->M_Buttons.push_back(get);
  return root;
}

// Registration of the match screens' templates.
#include "ui/screens/match_screen_templates.h"

#include "engine/assets/assets.h"
#include "ui/screens/fly_gold.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_play.h"
#include "ui/screens/ui_radar.h"
#include "ui/screens/ui_re_live.h"
#include "ui/screens/ui_settle.h"

// Registers the shared sprites first, then pairs each match screen's asset key with its builder
// function, which is passed on, not called here.
void RegisterMatchScreenTemplates(engine::Assets& assets) {
  ScreenStyle::RegisterSprites();
  assets.Register(UIHall::kPath, BuildUIHall);
  // Same text as the one entry in FlyGold::path; change both together.
  assets.Register("Game/Gold", BuildFlyGoldCoin);
  assets.Register(UIPlay::kPath, BuildUIPlay);
  assets.Register(UISettle::kPath, BuildUISettle);
  assets.Register(UIReLive::kPath, BuildUIReLive);
  assets.Register(UIRadar::kPath, BuildUIRadar);
}

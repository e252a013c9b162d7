// Registration of the menu screens' template builders (each builder lives beside its screen).
#include "ui/screens/menu_screen_templates.h"

#include "engine/assets/assets.h"
#include "ui/screens/ui_guid.h"
#include "ui/screens/ui_map.h"
#include "ui/screens/ui_offline.h"
#include "ui/screens/ui_rank.h"
#include "ui/screens/ui_sf_map_item.h"
#include "ui/screens/ui_sf_skin_item.h"
#include "ui/screens/ui_simple_msg.h"
#include "ui/screens/ui_skin.h"
#include "ui/screens/ui_wgui.h"

// Pairs menu templates' asset keys with their builder functions without calling them. No sprites
// are set up first, as ScreenStyle::Sprite registers the set on lookup.
void RegisterMenuScreenTemplates(engine::Assets& assets) {
  assets.Register("Game/UI/UISkin", BuildUISkin);
  assets.Register("Game/UI/UIMap", BuildUIMap);
  // Card keys come from constants on the pickers, so changing one there carries through to here.
  assets.Register(UISkin::kItemTemplate, BuildUISkinItem);
  assets.Register(UIMap::kItemTemplate, BuildUIMapItem);
  assets.Register("Game/UI/UISimpleMsg", BuildUISimpleMsg);
  assets.Register("Game/UI/UISimpleMsgPlanes", BuildUISimpleMsgPlanes);
  assets.Register("Game/UI/UIGuid", BuildUIGuid);
  assets.Register("Game/UI/UIOffline", BuildUIOffline);
  // Takes the whole registry instead of a key and a builder.
  RegisterUIWGTemplate(assets);
  assets.Register("Game/UI/UIRank", BuildUIRank);
}

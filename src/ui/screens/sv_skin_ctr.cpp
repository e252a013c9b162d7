// SVSKinCtr: filling the list from the ship table and the page layout.
#include "ui/screens/sv_skin_ctr.h"

#include "engine/platform/log.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/sv_list_layout.h"

// A table set beforehand wins; the game is asked for its own one just when the field is null.
void SVSKinCtr::Start() {
  if (skyhullCfg == nullptr)
    if (GameMain* main = ScreenGame(*this)) skyhullCfg = main->SkyhullCfg();
  if (skyhullCfg == nullptr) {
    engine::Log::Warning("SVSKinCtr: no ship table; the list stays empty");
    return;
  }
  // The list works on AirSkinCfg, which sits inside the table's rows, so the parts are copied out
  // in row order and entry i stands for row i.
  std::vector<AirSkinCfg> skins;
  skins.reserve(skyhullCfg->SkyhullConfigStructs.size());
  for (const SkyhullConfigStruct& row : skyhullCfg->SkyhullConfigStructs) skins.push_back(row.airSkinCfg);
  SetScrollViewItems(skins);
  ScrollToItem(0);
}

// The base goes first, as the layout needs the entries in scrollViewItems.
void SVSKinCtr::SetScrollViewItems(const std::vector<AirSkinCfg>& list) {
  ScrollViewControllr::SetScrollViewItems(list);
  SVListLayout::LayOutPages(m_ScrollRect.Get(), scrollViewItems, m_pageWidth);
}

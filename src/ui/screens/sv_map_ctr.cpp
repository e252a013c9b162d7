// SVMapCtr: filling the list from the map table and the page layout.
#include "ui/screens/sv_map_ctr.h"

#include "engine/platform/log.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/sv_list_layout.h"
#include "ui/screens/sv_map_item.h"

// The entries have to be in place before ScrollToItem can move to one of them, so the fill comes
// first. Without a table neither call is made.
void SVMapCtr::Start() {
  GameMain* main = ScreenGame(*this);
  MapConfig* maps = main != nullptr ? main->mapConfig() : nullptr;
  if (maps == nullptr) {
    engine::Log::Warning("SVMapCtr: no map table; the list stays empty");
    return;
  }
  SetScrollViewItems(maps->MapStructs);
  ScrollToItem(maps->MapSelectIndex());
}

// The base call comes first because the loop and the page layout both work on scrollViewItems. The
// back reference set here is what SVMapItem::OnUse goes through to refresh the whole list.
void SVMapCtr::SetScrollViewItems(const std::vector<MapStruct>& list) {
  ScrollViewControllr::SetScrollViewItems(list);
  for (const auto& ref : scrollViewItems)
    if (auto* item = dynamic_cast<SVMapItem*>(ref.Get())) item->SVMapCtr = this;
  SVListLayout::LayOutPages(m_ScrollRect.Get(), scrollViewItems, m_pageWidth);
}

void SVMapCtr::OnUpdateMapItems() {
  for (const auto& ref : scrollViewItems)
    if (auto* item = dynamic_cast<SVMapItem*>(ref.Get())) item->UpdateBtnStatus();
}

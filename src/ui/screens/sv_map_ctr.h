// SVMapCtr: the list-based map picker: one page per map of the map table on a paged list,
// opening on the selected map.
#pragma once

#include <vector>

#include "game/data/map_config.h"
#include "ui/framework/scroll_view_controllr.h"

class SVMapCtr : public OrvBasic::UI::ScrollViewControllr<MapStruct> {
 public:
  static constexpr const char* kItemTemplate = "Game/UI/SVMapItem";

  SVMapCtr() { m_itemRendererTemplate = kItemTemplate; }
  SVMapCtr(const SVMapCtr&) = default;

  // Fills the list from the map table and scrolls to the selected map.
  void Start() override;
  // Lays the entries out one page apart and sizes the content to hold them.
  void SetScrollViewItems(const std::vector<MapStruct>& list) override;
  // Every entry works out its status again.
  void OnUpdateMapItems();
};

// SVSKinCtr: the list-based skin picker: one page per skin of its ship table on a paged list.
#pragma once

#include <vector>

#include "game/data/skyhull_config.h"
#include "ui/framework/scroll_view_controllr.h"

class SVSKinCtr : public OrvBasic::UI::ScrollViewControllr<AirSkinCfg> {
 public:
  static constexpr const char* kItemTemplate = "Game/UI/SVSkinItem";

  SVSKinCtr() { m_itemRendererTemplate = kItemTemplate; }
  SVSKinCtr(const SVSKinCtr&) = default;

  SkyhullConfig* skyhullCfg = nullptr;  // its ship table; the game's one when left unset

  // Fills the list from the ship table and scrolls to entry 0.
  void Start() override;
  // Lays the entries out one page apart and sizes the content to hold them.
  void SetScrollViewItems(const std::vector<AirSkinCfg>& list) override;
};

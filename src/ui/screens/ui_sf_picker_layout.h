// The layout the skin and map pickers share: a dimmed backdrop, a title, the carousel of
// cards across the middle of the screen with "LeftBtn" and "RightBtn" beside it, and a close
// button under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "ui/framework/ui_scroll_flow_mgr.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
namespace OrvBasic::UI {
class AirUIBase;
}  // namespace OrvBasic::UI

// Builds the layout on `root` (which carries `screen`) and wires the screen's buttons; answers
// the carousel.
OrvBasic::UI::UIScrollFlowMgr* BuildPickerView(engine::SceneObject& root, OrvBasic::UI::AirUIBase& screen,
                                               const std::string& title);

// ToIndex(k) centres the card one slot right of track position k. With the row wrapped by two,
// list card pageIndex - 1 sits at track position pageIndex, so ToIndex(pageIndex) centres it;
// asking the carousel where that card really is keeps it centred however the row was wrapped.
template <class Card>
int32_t CentringIndex(const OrvBasic::UI::UIScrollFlowMgr& flow, const std::vector<engine::Ref<Card>>& items,
                      int32_t pageIndex) {
  const int32_t wanted = pageIndex - 1;
  if (wanted < 0 || wanted >= static_cast<int32_t>(items.size())) return pageIndex;
  const auto& track = flow.items();
  for (size_t t = 1; t < track.size(); ++t)
    if (track[t].Get() == items[static_cast<size_t>(wanted)].Get()) return static_cast<int32_t>(t) - 1;
  return pageIndex;
}

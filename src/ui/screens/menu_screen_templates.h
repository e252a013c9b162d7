// The templates of the menu screens: the skin and map pickers with their cards, the two
// message screens, the guide, the offline reward and the tuning panel.
#pragma once

namespace engine {
class Assets;
}

// Registers "Game/UI/UISkin", "Game/UI/UIMap", "Game/UI/UISkinItem", "Game/UI/UIMapItem",
// "Game/UI/UISimpleMsg", "Game/UI/UISimpleMsgPlanes", "Game/UI/UIGuid", "Game/UI/UIOffline"
// and "Game/UI/UIWG".
void RegisterMenuScreenTemplates(engine::Assets& assets);

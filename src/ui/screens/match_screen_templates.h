// The match screens' templates: hall (with the flying coins' coin), play, settle, revive and
// the radar marker, registered under their asset keys.
#pragma once

namespace engine {
class Assets;
}

// Registers "Game/UI/UIHall", "Game/Gold", "Game/UI/UIPlay", "Game/UI/UISettle",
// "Game/UI/UIReLive" and "Game/UI/UIRadar", and makes the run's bots use radar markers.
void RegisterMatchScreenTemplates(engine::Assets& assets);

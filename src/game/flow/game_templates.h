// RegisterGameTemplates: every template of the game, registered with the asset service by
// its owner's registration function (ships, combat, bots, the flow's own).
#pragma once

namespace engine {
class Assets;
}

void RegisterGameTemplates(engine::Assets& assets);

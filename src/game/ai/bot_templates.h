// The bot ship's template ("Game/Skyhull/SkyhullAI", as the ship table's AIPath names it): the
// shared host shell with a SkyhullAI on its root.
#pragma once

namespace engine {
class Assets;
}

void RegisterBotTemplates(engine::Assets& assets);

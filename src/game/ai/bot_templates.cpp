// The bot ship's template.
#include "game/ai/bot_templates.h"

#include "engine/assets/assets.h"
#include "game/ai/skyhull_ai.h"
#include "game/ships/ship_templates.h"

namespace {

// Builds a bot by running the shared ship builder with SkyhullAI as the controller type, and
// registers that function under the AI ship path.
engine::SceneObject* BuildBot(engine::Scene& scene, engine::Transform* parent) {
  SkyhullShipParts parts;
  BuildSkyhullShip<SkyhullAI>(scene, parent, "SkyhullAI", &parts);
  return parts.root;
}

}  // namespace

void RegisterBotTemplates(engine::Assets& assets) { assets.Register(ShipTemplates::kAIPath, BuildBot); }

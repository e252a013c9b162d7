// RegisterGameTemplates: the one place that knows every owner of templates.
#include "game/flow/game_templates.h"

#include "game/ai/bot_templates.h"
#include "game/flow/flow_templates.h"
#include "game/ships/combat_templates.h"
#include "game/ships/ship_templates.h"

void RegisterGameTemplates(engine::Assets& assets) {
  RegisterShipTemplates(assets);
  RegisterCombatTemplates(assets);
  RegisterBotTemplates(assets);
  RegisterFlowTemplates(assets);
}

# The game, one library per layer, each linking only the layers below it:
#   data -> ships -> ai (bots) -> progression -> flow -> screens (-> app)
# A symbol a lower layer takes from a higher one fails the link; scripts/check-layers fails an
# include that points up. skyhull_game stands for the whole game for the binary and the tests.
set(SKYHULL_SUBSYSTEMS skyhull_ui skyhull_ads skyhull_collision skyhull_services skyhull_analytics
    skyhull_storage skyhull_framework skyhull_engine)
skyhull_module(skyhull_game_data src/game/data ${SKYHULL_SUBSYSTEMS})
skyhull_module(skyhull_ships src/game/ships skyhull_game_data)
skyhull_module(skyhull_ai src/game/ai skyhull_ships)
skyhull_module(skyhull_progression src/progression skyhull_ai)
skyhull_module(skyhull_flow src/game/flow skyhull_progression)
skyhull_module(skyhull_screens src/ui/screens skyhull_flow)
add_library(skyhull_game INTERFACE)
target_link_libraries(skyhull_game INTERFACE skyhull_screens)

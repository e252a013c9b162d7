# Build time. Every library precompiles the standard headers and the engine's core headers that
# most of its files include. The test program goes further: its files are compiled in batches
# (a unity build, so GoogleTest and the engine's headers are parsed once per batch), against a
# precompiled GoogleTest, at -O1 in the optimised configurations: the libraries under test keep
# their own optimisation, and with contraction off the arithmetic is the same at every level.

set(SKYHULL_COMMON_PCH <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>)

function(skyhull_precompile_libraries)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_precompile_headers(${target} PRIVATE ${SKYHULL_COMMON_PCH}
        "${CMAKE_SOURCE_DIR}/src/engine/core/scene_object.h"
        "${CMAKE_SOURCE_DIR}/src/engine/platform/log.h")
    endif()
  endforeach()
endfunction()

# Test files that cannot share a batch: their file-scope helpers or aliases (Status, Item, Action,
# ExpectNear, TableText...) clash with a neighbour's or with a header's names. A new test file
# that clashes goes here too.
set(SKYHULL_TEST_OWN_UNIT
  engine/core/transform_test.cpp framework/event/dispatcher_test.cpp framework/fsm/state_machine_test.cpp
  framework/pool/pool_manager_test.cpp engine/render/world_batch_test.cpp app/windowed_audio_test.cpp game/ships/food_base_test.cpp
  game/data/shop_skill_config_test.cpp progression/user_config_test.cpp app/main_test.cpp app/windowed_run_test.cpp
  ui/screens/ui_guid_test.cpp ui/screens/ui_hall_test.cpp ui/screens/ui_map_test.cpp ui/screens/ui_offline_test.cpp
  ui/screens/ui_play_test.cpp ui/screens/ui_screen_seams_test.cpp ui/screens/ui_skin_test.cpp ui/screens/ui_wgui_test.cpp)

# Off, every test file is its own translation unit again: a way to check that each one includes
# what it uses.
option(SKYHULL_TEST_UNITY "Compile the test files in batches" ON)

function(skyhull_fast_test_build target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${SKYHULL_COMMON_PCH} <filesystem> <fstream>
    "${CMAKE_SOURCE_DIR}/tests/support/engine_fixture.h"
    "${CMAKE_SOURCE_DIR}/src/engine/core/transform.h")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${SKYHULL_TEST_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  foreach(file IN LISTS SKYHULL_TEST_OWN_UNIT)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  # A batch includes its test files as headers, so GCC takes each file's fixtures in an anonymous
  # namespace for a header's and warns that the tests deriving from them use it.
  if(SKYHULL_TEST_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The browser build (em++ from Debian's emscripten): the same game, UI and services sources as
# the desktop, with the platform pieces that have no WebAssembly form (SDL, GL loader, libcurl,
# SQLite, SDL_mixer, fontconfig, OpenSSL, Dear ImGui) swapped for the browser's counterparts in
# the `web/` folders. The output is a static folder: the page, skyhull.js, skyhull.wasm and
# skyhull.data (tables, resources, audio, fonts), built with nothing downloaded.
set(SKYHULL_WEB_DIR ${CMAKE_SOURCE_DIR}/src/engine/platform/web)

file(GLOB_RECURSE web_all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
# Desktop-only sources, each with a browser counterpart under a web/ folder or left out: the
# development overlay and tuning panel (Dear ImGui) and the ad test bench. The XML reader builds
# on the small pugixml of the web include folder.
set(web_desktop_only
  app/main.cpp app/windowed.cpp
  engine/platform/sdl_platform.cpp engine/platform/window.cpp engine/platform/window_run.cpp
  engine/platform/window_input_script.cpp engine/platform/haptics.cpp
  engine/net/web_requests.cpp engine/audio/audio.cpp engine/prefs/prefs_store.cpp
  engine/ui/font_match.cpp engine/platform/md5.cpp
  engine/ui/glyph_rasteriser_freetype.cpp
  engine/debuggui/imgui_overlay.cpp engine/debuggui/imgui_window.cpp
  ui/screens/ui_wgui.cpp ui/screens/ui_wgui_pages.cpp ui/screens/ui_wgui_fields.cpp ads/ad_demo.cpp)
set(web_sources "")
foreach(file IN LISTS web_all)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${file})
  if(NOT rel IN_LIST web_desktop_only)
    list(APPEND web_sources ${file})
  endif()
endforeach()

# Debian's header-only libraries, seen through a folder of links so that em++ never meets the
# host's own C headers in /usr/include.
set(web_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_host_headers})
foreach(lib nlohmann spdlog fmt stb)
  if(NOT EXISTS ${web_host_headers}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${web_host_headers}/${lib} SYMBOLIC)
  endif()
endforeach()

set(web_app_sources ${web_sources})
list(FILTER web_app_sources INCLUDE REGEX "/src/app/")
list(FILTER web_sources EXCLUDE REGEX "/src/app/")

# Everything but the entry point, for the page and the match benchmark.
add_library(skyhull_web STATIC ${web_sources})
target_include_directories(skyhull_web PUBLIC ${CMAKE_SOURCE_DIR}/src ${SKYHULL_WEB_DIR}/include)
target_include_directories(skyhull_web SYSTEM PUBLIC ${web_host_headers})
target_compile_definitions(skyhull_web PUBLIC SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
# The compatibility header fills what this libc++ lacks (floating-point to_chars/from_chars,
# mallinfo2); <coroutine> comes from the include folder above.
target_compile_options(skyhull_web PUBLIC -include ${SKYHULL_WEB_DIR}/include/web_compat.h
  -fwasm-exceptions -msimd128 -Wno-deprecated-experimental-coroutine -Wno-unused-command-line-argument
  -Wno-unknown-warning-option)  # the desktop's GCC-only -Wno-restrict
if(SKYHULL_DEV_TOOLS)
  target_compile_definitions(skyhull_web PUBLIC SKYHULL_DEV_TOOLS=1)
endif()
# em++'s JavaScript optimiser needs node to find Debian's acorn module.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
set(web_link_common -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  --js-library ${SKYHULL_WEB_DIR}/skyhull_web.js)

# The packed file system: data/ at /data, the two UI fonts at /fonts.
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
# SHELL: keeps CMake from merging the repeated --preload-file flags.
set(web_pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
foreach(font IN LISTS web_fonts)
  get_filename_component(font_name ${font} NAME)
  list(APPEND web_pack "SHELL:--preload-file ${font}@/fonts/${font_name}")
endforeach()

set(SKYHULL_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the page, script, module and data go to")
set(web_site ${SKYHULL_WEB_SITE})
add_executable(skyhull ${web_app_sources})
target_link_libraries(skyhull PRIVATE skyhull_web)
target_link_options(skyhull PRIVATE ${web_link_common}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString] -sEXPORTED_FUNCTIONS=[_main,_skyhull_probe]
  ${web_pack})
set_target_properties(skyhull PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_site}
  LINK_DEPENDS "${SKYHULL_WEB_DIR}/skyhull_web.js;${SKYHULL_WEB_DIR}/index.html")
add_custom_command(TARGET skyhull POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${SKYHULL_WEB_DIR}/index.html ${web_site}/index.html)

# The match's fixed step at full fleets, run under Node against the native bench's figure.
add_executable(skyhull_match_bench ${CMAKE_SOURCE_DIR}/bench/web/match_step_bench.cpp)
target_link_libraries(skyhull_match_bench PRIVATE skyhull_web)
target_link_options(skyhull_match_bench PRIVATE ${web_link_common} -sENVIRONMENT=node -sNODERAWFS=1)
set_target_properties(skyhull_match_bench PROPERTIES SUFFIX ".js" LINK_DEPENDS "${SKYHULL_WEB_DIR}/skyhull_web.js")

# The browser build's own platform pieces, tested under Node with GoogleTest built from Debian's
# sources (label "browser" in the desktop tests, tests/web/CMakeLists.txt).
set(web_gtest /usr/src/googletest/googletest)
if(EXISTS ${web_gtest}/src/gtest-all.cc)
  add_library(web_gtest STATIC ${web_gtest}/src/gtest-all.cc)
  target_include_directories(web_gtest PUBLIC ${web_gtest}/include PRIVATE ${web_gtest})
  target_compile_options(web_gtest PRIVATE -fwasm-exceptions)
  add_executable(skyhull_web_tests ${CMAKE_SOURCE_DIR}/tests/web/web_platform_test.cpp)
  target_link_libraries(skyhull_web_tests PRIVATE skyhull_web web_gtest)
  target_link_options(skyhull_web_tests PRIVATE ${web_link_common} -sENVIRONMENT=node -sNODERAWFS=1)
  set_target_properties(skyhull_web_tests PROPERTIES SUFFIX ".js" LINK_DEPENDS "${SKYHULL_WEB_DIR}/skyhull_web.js")
endif()

# Run by ctest (cmake -P): installs the build into PREFIX, then checks the installed game from a
# folder outside the source tree: --version, one headless match on the installed data, and that
# it is the installed data it reads (a broken installed table stops it), and the desktop files.
foreach(var BUILD_DIR PREFIX VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallCheck.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()

foreach(file
    bin/skyhull
    share/skyhull/data/tables/MainConfig.json
    share/skyhull/scripts/balance-report
    share/applications/com.skyhull.game.desktop
    share/icons/hicolor/256x256/apps/com.skyhull.game.png
    share/metainfo/com.skyhull.game.metainfo.xml)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${PREFIX}/share/metainfo/com.skyhull.game.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metainfo does not name release ${VERSION}")
endif()

set(game "${PREFIX}/bin/skyhull")
set(away "${PREFIX}/run")
file(MAKE_DIRECTORY "${away}")

execute_process(COMMAND "${game}" --version WORKING_DIRECTORY "${away}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT out STREQUAL "skyhull ${VERSION}")
  message(FATAL_ERROR "--version: status ${status}, printed \"${out}\"")
endif()

execute_process(COMMAND "${game}" --headless --seed 3 WORKING_DIRECTORY "${away}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "^{\"match\":1,[^\n]*\n{\"summary\":true,[^\n]*\n$")
  message(FATAL_ERROR "headless match from the prefix: status ${status}\n${out}${err}")
endif()

# The installed tables are the ones read: break one and the game says which.
file(WRITE "${PREFIX}/share/skyhull/data/tables/MainConfig.json" "{ broken")
execute_process(COMMAND "${game}" --headless --seed 3 WORKING_DIRECTORY "${away}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "MainConfig.json")
  message(FATAL_ERROR "a broken installed table was not read: status ${status}\n${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

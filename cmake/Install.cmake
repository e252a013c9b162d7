# Installing the game as a desktop application: `make install` (or cmake --install) puts
#   bin/skyhull
#   share/skyhull/data/...                      tables and resources
#   share/skyhull/scripts/balance-report        the balance report's drawing script
#   share/applications/com.skyhull.game.desktop
#   share/icons/hicolor/256x256/apps/com.skyhull.game.png
#   share/metainfo/com.skyhull.game.metainfo.xml
# under the prefix. The binary looks for its data at ../share/skyhull/data from where it is,
# before the source tree's (tests check this with a temporary prefix).
include(GNUInstallDirs)

set(SKYHULL_INSTALL_DATA "${CMAKE_INSTALL_DATADIR}/skyhull/data")
file(RELATIVE_PATH SKYHULL_DATA_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${SKYHULL_INSTALL_DATA}")
target_compile_definitions(skyhull PRIVATE
  SKYHULL_VERSION="${PROJECT_VERSION}"
  SKYHULL_INSTALLED_DATA="${SKYHULL_DATA_FROM_BIN}")

install(TARGETS skyhull RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SKYHULL_INSTALL_DATA})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/balance-report DESTINATION ${CMAKE_INSTALL_DATADIR}/skyhull/scripts)
install(FILES ${CMAKE_SOURCE_DIR}/dist/com.skyhull.game.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/com.skyhull.game.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${CMAKE_SOURCE_DIR}/dist/com.skyhull.game.metainfo.xml
               ${CMAKE_BINARY_DIR}/com.skyhull.game.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/com.skyhull.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# An install into a temporary prefix plays a headless match from there, on the installed data.
if(BUILD_TESTING)
  add_test(NAME SkyhullInstall.InstalledGameRunsOnItsOwnData
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/InstallCheck.cmake)
  set_tests_properties(SkyhullInstall.InstalledGameRunsOnItsOwnData PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endif()

# The release build for benches and installs: link-time optimised (the release preset) and, with
# GCC, guided by a profile of headless matches. scripts/pgo-train builds an instrumented copy of
# the game (the pgo-train preset: SKYHULL_PGO_GENERATE), plays a few matches with it and leaves
# the counts in build/pgo-profile; the release build given SKYHULL_PGO_USE then lays the hot paths
# out together and arranges their branches the way the matches take them (`make bench` and
# `make install` do both steps). Nothing here changes the arithmetic: contraction stays off and
# nothing is reassociated, so seeded runs give the same results with or without a profile.
# Ninja rebuilds an object when its source changes, not when the profile does: a new profile
# reaches the files changed since, which is where an old one no longer fits.
set(SKYHULL_PGO_GENERATE "" CACHE PATH "Instrument the build: its runs write their profile to this folder")
set(SKYHULL_PGO_USE "" CACHE PATH "Build with the profile in this folder (made by scripts/pgo-train)")

if(SKYHULL_PGO_GENERATE OR SKYHULL_PGO_USE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(WARNING "profile-guided builds are set up for GCC only: building without a profile")
  elseif(SKYHULL_PGO_GENERATE)
    # Profile files are named after each object's path below the build folder, so the release
    # build (another folder) finds them.
    add_compile_options(-fprofile-generate=${SKYHULL_PGO_GENERATE} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
      -fprofile-update=prefer-atomic)
    add_link_options(-fprofile-generate=${SKYHULL_PGO_GENERATE})
  elseif(NOT EXISTS "${SKYHULL_PGO_USE}")
    message(WARNING "no profile at ${SKYHULL_PGO_USE} (scripts/pgo-train makes it): building without")
  else()
    # Code the matches never ran (the window, the panels) is optimised as without a profile; a
    # file changed since the profile was recorded keeps its profile out, with a warning.
    add_compile_options(-fprofile-use=${SKYHULL_PGO_USE} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
      -fprofile-partial-training -Wno-missing-profile -Wno-error=coverage-mismatch)
  endif()
endif()

# Text on the desktop: glyphs rasterised and hinted by FreeType, kerning from HarfBuzz shaping.
# The web build cannot link Debian's libraries and keeps stb_truetype, which every build also
# compiles and tests. Include after skyhull_engine exists.
if(EMSCRIPTEN)
  set(SKYHULL_FREETYPE_DEFAULT OFF)
else()
  set(SKYHULL_FREETYPE_DEFAULT ON)
endif()
option(SKYHULL_FREETYPE "Rasterise text with FreeType and shape it with HarfBuzz" ${SKYHULL_FREETYPE_DEFAULT})

if(SKYHULL_FREETYPE)
  find_package(Freetype REQUIRED)
  pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
  target_link_libraries(skyhull_engine PRIVATE Freetype::Freetype PkgConfig::HARFBUZZ)
  target_compile_definitions(skyhull_engine PRIVATE SKYHULL_HAS_FREETYPE=1)
else()
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/engine/ui/glyph_rasteriser_freetype.cpp
    PROPERTIES HEADER_FILE_ONLY ON)
endif()

# Every outside library comes from a Debian -dev package. Each becomes an
# imported target here so that a folder links exactly what it uses.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The X server, asked for the size a window really has.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(OPENJPEG REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(TREMOR REQUIRED IMPORTED_TARGET vorbisidec)
# Tracker modules (MOD, S3M, XM, IT and the rest) for the music back end.
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
# The Vorbis encoder, for tools/makedemo's music only; the game decodes with
# Tremor above.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)

find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(silva_dep_tinyxml INTERFACE)
target_include_directories(silva_dep_tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(silva_dep_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(silva_dep_tinyxml INTERFACE TIXML_USE_STL)

find_package(box2d QUIET)
if(NOT TARGET box2d::box2d)
  find_path(BOX2D_INCLUDE_DIR box2d/box2d.h REQUIRED)
  find_library(BOX2D_LIBRARY box2d REQUIRED)
  add_library(box2d::box2d INTERFACE IMPORTED)
  target_include_directories(box2d::box2d INTERFACE ${BOX2D_INCLUDE_DIR})
  target_link_libraries(box2d::box2d INTERFACE ${BOX2D_LIBRARY})
endif()

find_package(GTest REQUIRED)
find_package(benchmark QUIET)

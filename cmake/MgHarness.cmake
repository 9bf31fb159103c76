# The mini-game harness (tests/minigames/harness/ with its fixtures and
# solvers) is a library, not a test program: the mini-game test programs and
# the fuzz targets of the mini-games name silva_mg_harness in their link.txt,
# and the play-through recorder (tools/recordplaythrough) plays the hub's
# rooms with its solvers. It uses no GoogleTest, so a fuzz target links it
# too. Without the tests it is built only for a program that asks for it.
set(mg_harness_dir ${PROJECT_SOURCE_DIR}/tests/minigames/harness)
file(GLOB_RECURSE mg_harness_sources CONFIGURE_DEPENDS ${mg_harness_dir}/*.cpp)
add_library(silva_mg_harness STATIC ${mg_harness_sources})
target_link_libraries(silva_mg_harness PUBLIC silva_minigames)
silva_unity(silva_mg_harness)
# Fixtures and solvers are test code: at -O1 they build in about 30% less time
# than at the Release build's -O3, and the solvers' searches stay quick.
target_compile_options(silva_mg_harness PRIVATE $<$<CONFIG:Release>:-O1>)
if(NOT SILVA_BUILD_TESTS)
  set_target_properties(silva_mg_harness PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

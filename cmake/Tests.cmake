# Test programs. Every folder below tests/ that holds .cpp files is one
# GoogleTest program whose tests carry the folder's own name as their label
# (tests/core/util -> test_core_util, label "util"), so a new folder is a new
# label with no edit here. It links the library of the source folder it
# mirrors plus anything named in a link.txt beside its sources. Folders stay
# programs of their own: test helpers of one name in two folders (a fixture
# class, say) would otherwise be merged silently by the linker.

# silva_discover_tests(<program>): after each build of the program, lists its
# tests into a CTest script (cmake/DiscoverTests.cmake) that ctest reads.
# A test that runs past its limit fails as hung. The sanitized build runs the
# long room and replay tests three times slower, and a CI machine may be
# slower still: its limit is wider, so only a real hang fails there.
if(SILVA_SANITIZE)
  set(silva_test_timeout 900)
else()
  set(silva_test_timeout 300)
endif()

function(silva_discover_tests target)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${PROJECT_BINARY_DIR}
            -D CTEST_FILE=${tests_file}
            -D TIMEOUT=60
            -D TEST_TIMEOUT=${silva_test_timeout}
            -P ${PROJECT_SOURCE_DIR}/cmake/DiscoverTests.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The gtest and standard headers, compiled once and used by every test program.
file(WRITE ${CMAKE_BINARY_DIR}/test_pch.cpp "// Builds the test programs' precompiled header.\n")
add_library(silva_test_pch OBJECT ${CMAKE_BINARY_DIR}/test_pch.cpp)
# The platform library brings the flags every test program has (SDL's -D_REENTRANT).
target_link_libraries(silva_test_pch PRIVATE silva_platform GTest::gtest GTest::gmock)
set(test_pch_headers
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <thread>
  <unordered_map> <utility> <vector>)
target_precompile_headers(silva_test_pch PRIVATE ${test_pch_headers})

# The test programs' own sources are fixtures and checks: what they test is the
# libraries, built as the build type says. Compiled with less optimisation they
# build two to three times faster; the sanitizers instrument them all the same.
# The precompiled header must be built with the same level as its users.
set(test_code_opt $<IF:$<BOOL:${SILVA_SANITIZE}>,-O0,-O1>)
target_compile_options(silva_test_pch PRIVATE ${test_code_opt})

# ccache caches a compile that uses a precompiled header only when told that
# macros and __TIME__ inside it may be ignored.
set(test_launcher "")
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(test_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  set_target_properties(silva_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${test_launcher}")
endif()

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)

# The mini-game harness is a library of its own (cmake/MgHarness.cmake).
list(FILTER test_sources EXCLUDE REGEX "^${mg_harness_dir}/")
set(test_dirs "")
foreach(src IN LISTS test_sources)
  get_filename_component(dir ${src} DIRECTORY)
  list(APPEND test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES test_dirs)

foreach(dir IN LISTS test_dirs)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" exe "test_${rel}")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  silva_library_for_path("${rel}" lib)
  silva_extra_links(${dir} extra)
  add_executable(${exe} ${sources})
  silva_unity(${exe})
  target_compile_options(${exe} PRIVATE ${test_code_opt})
  target_link_libraries(${exe} PRIVATE ${lib} ${extra} GTest::gtest GTest::gmock GTest::gtest_main)
  # A program that links no library lacks the platform's flags and so cannot
  # share the header; it is too small to be worth one of its own.
  if(lib)
    target_precompile_headers(${exe} REUSE_FROM silva_test_pch)
  endif()
  # Compiled together, the tests' string and vector building inlines deeper and
  # GCC 12 reports false overflows and overreads inside libstdc++ (fixed in
  # GCC 13). With the sanitizers' checks inlined it also takes std::regex's
  # states for uninitialized; the Release build keeps that warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${exe} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                           $<$<BOOL:${SILVA_SANITIZE}>:-Wno-maybe-uninitialized>)
  endif()
  if(test_launcher)
    set_target_properties(${exe} PROPERTIES CXX_COMPILER_LAUNCHER "${test_launcher}")
  endif()
  target_compile_definitions(${exe} PRIVATE
    SILVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SILVA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    SILVA_BINARY_DIR="${PROJECT_BINARY_DIR}"
    SILVA_TEST_PROGRAM="${exe}")
  silva_discover_tests(${exe})
endforeach()

# The demo tests launch the program itself; the pak tests run makepak.
if(TARGET test_app_demo AND TARGET silvaquen)
  add_dependencies(test_app_demo silvaquen)
endif()
# The full-screen test runs the program on a desktop of its own.
if(TARGET test_platform_window AND TARGET silvaquen)
  add_dependencies(test_platform_window silvaquen)
endif()
if(TARGET test_core_pak AND TARGET makepak)
  add_dependencies(test_core_pak makepak)
endif()

# Fuzz targets: fuzz/<group>/<label>_<name>.cpp defines LLVMFuzzerTestOneInput
# (the groups sort them by concern; fuzz/replay holds the replay program). In every
# build its saved corpus fuzz/corpus/<label>_<name>/ is replayed as the test
# fuzz_replay_<label>_<name>, labelled <label> and fuzz. All targets replay from
# one program: each source is compiled with its entry point renamed to
# fuzz_entry_<label>_<name>, and a generated table finds a target by name.
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*/*_*.cpp)
list(FILTER fuzz_targets EXCLUDE REGEX "/fuzz/(replay|corpus)/")
if(fuzz_targets)
  set(table_decls "")
  set(table_rows "")
  set(entry_objects "")
  set(fuzz_extra_links "")
  foreach(src IN LISTS fuzz_targets)
    get_filename_component(name ${src} NAME_WE)
    # A group's link.txt names libraries above silva_all its targets need.
    get_filename_component(group_dir ${src} DIRECTORY)
    silva_extra_links(${group_dir} group_links)
    list(APPEND fuzz_extra_links ${group_links})
    add_library(fuzz_entry_${name} OBJECT ${src})
    target_link_libraries(fuzz_entry_${name} PRIVATE silva_all ${group_links})
    target_compile_definitions(fuzz_entry_${name} PRIVATE LLVMFuzzerTestOneInput=fuzz_entry_${name})
    list(APPEND entry_objects $<TARGET_OBJECTS:fuzz_entry_${name}>)
    string(APPEND table_decls "extern \"C\" int fuzz_entry_${name}(const uint8_t* data, size_t size);\n")
    string(APPEND table_rows "      {\"${name}\", &fuzz_entry_${name}},\n")
  endforeach()
  set(table ${CMAKE_BINARY_DIR}/fuzz_replay_table.cpp)
  file(CONFIGURE OUTPUT ${table} @ONLY CONTENT [=[
// Generated by cmake/Tests.cmake: the fuzz targets that fuzz_replay can run.
#include "fuzz/replay/replay_table.h"

@table_decls@
const FuzzTarget* FindFuzzTarget(std::string_view name) {
  static const FuzzTarget kTargets[] = {
@table_rows@  };
  for (const FuzzTarget& target : kTargets)
    if (name == target.name) return &target;
  return nullptr;
}
]=])
  add_executable(fuzz_replay ${entry_objects} ${table} ${PROJECT_SOURCE_DIR}/fuzz/replay/replay_main.cpp)
  list(REMOVE_DUPLICATES fuzz_extra_links)
  target_link_libraries(fuzz_replay PRIVATE silva_all ${fuzz_extra_links})
  foreach(src IN LISTS fuzz_targets)
    get_filename_component(name ${src} NAME_WE)
    string(REGEX MATCH "^[^_]+" label ${name})
    add_test(NAME fuzz_replay_${name}
             COMMAND fuzz_replay ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS "${label};fuzz")
    if(SILVA_LIBFUZZER)
      add_executable(fuzz_${name} ${src})
      target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
      target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
      get_filename_component(group_dir ${src} DIRECTORY)
      silva_extra_links(${group_dir} group_links)
      target_link_libraries(fuzz_${name} PRIVATE silva_all ${group_links})
    endif()
  endforeach()
endif()

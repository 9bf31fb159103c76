include(GoogleTest)

# Every folder below tests/ that holds .cpp files is one test program. Its
# label is the folder's own name (tests/core/util -> label "util"); it
# links the library of the source folder it mirrors, plus anything named in
# an optional link.txt beside the sources.
file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
set(test_dirs "")
foreach(src IN LISTS test_sources)
  get_filename_component(dir ${src} DIRECTORY)
  list(APPEND test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES test_dirs)

foreach(dir IN LISTS test_dirs)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
  get_filename_component(label ${dir} NAME)
  string(REPLACE "/" "_" exe_name "test_${rel}")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  silva_library_for_path("${rel}" lib)
  silva_extra_links(${dir} extra)
  add_executable(${exe_name} ${sources})
  target_link_libraries(${exe_name} PRIVATE ${lib} ${extra} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe_name} PRIVATE
    SILVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SILVA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    SILVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${exe_name}
    PROPERTIES LABELS ${label}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endforeach()

# The demo tests launch the program itself.
if(TARGET test_app_demo AND TARGET silvaquen)
  add_dependencies(test_app_demo silvaquen)
endif()

# Fuzz targets: fuzz/<label>_<name>.cpp defines LLVMFuzzerTestOneInput. In every
# build its saved corpus fuzz/corpus/<label>_<name>/ is replayed as a test, so
# a crash once found stays found.
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*_*.cpp)
foreach(src IN LISTS fuzz_targets)
  get_filename_component(name ${src} NAME_WE)
  string(REGEX MATCH "^[^_]+" label ${name})
  add_executable(fuzz_replay_${name} ${src} ${PROJECT_SOURCE_DIR}/fuzz/replay/replay_main.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE silva_all)
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay_${name} ${corpus})
  set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS "${label};fuzz")
  if(SILVA_LIBFUZZER)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE silva_all)
  endif()
endforeach()

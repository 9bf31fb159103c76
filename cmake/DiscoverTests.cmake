# Lists the tests of a GoogleTest program as CTest tests, one per test, each
# labelled with the name of the folder its source lies in. A source file may
# add labels of its own for all its tests with a line
#   // Test labels: realwindow
# Run after every build of the program (cmake -P, see silva_discover_tests):
#   TEST_EXECUTABLE  the program          CTEST_FILE   the CTest script to write
#   TEST_WORKING_DIR where tests run      TIMEOUT      seconds the listing may take
#   TEST_TIMEOUT     seconds one test may take before it fails (a hung test,
#                    say one waiting for a message box, ends the run in time)

if(NOT TEST_TIMEOUT)
  set(TEST_TIMEOUT 1500)
endif()

set(json "${CTEST_FILE}.json")
file(REMOVE "${json}")
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${json}"
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${json}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}")
endif()
file(READ "${json}" listing)

# A name as a CMake bracket argument, safe whatever characters it holds.
function(bracket value out)
  set(eq "=")
  while(value MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

bracket("${TEST_EXECUTABLE}" exe)
bracket("${TEST_WORKING_DIR}" wd)
set(script "")
string(JSON suite_count LENGTH "${listing}" testsuites)
if(suite_count GREATER 0)
  math(EXPR last_suite "${suite_count} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON suite GET "${listing}" testsuites ${i})
    string(JSON suite_name GET "${suite}" name)
    string(JSON test_count LENGTH "${suite}" testsuite)
    math(EXPR last_test "${test_count} - 1")
    foreach(j RANGE ${last_test})
      string(JSON test GET "${suite}" testsuite ${j})
      string(JSON test_name GET "${test}" name)
      string(JSON source GET "${test}" file)
      if(NOT DEFINED "labels_${source}")
        get_filename_component(dir "${source}" DIRECTORY)
        get_filename_component(label "${dir}" NAME)
        set(labels ${label})
        if(EXISTS "${source}")
          file(STRINGS "${source}" marks REGEX "^// Test labels:")
          foreach(mark IN LISTS marks)
            string(REGEX REPLACE "^// Test labels:" "" mark "${mark}")
            string(REGEX MATCHALL "[A-Za-z0-9_]+" more "${mark}")
            list(APPEND labels ${more})
          endforeach()
        endif()
        set("labels_${source}" "${labels}")
      endif()
      set(full "${suite_name}.${test_name}")
      bracket("${full}" name)
      bracket("--gtest_filter=${full}" filter)
      bracket("${labels_${source}}" labels)
      string(APPEND script
        "add_test(${name} ${exe} ${filter} --gtest_also_run_disabled_tests)\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${wd} LABELS ${labels} TIMEOUT ${TEST_TIMEOUT}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
      if(full MATCHES "(^|[./])DISABLED_")
        string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
      endif()
    endforeach()
  endforeach()
endif()
file(WRITE "${CTEST_FILE}" "${script}")

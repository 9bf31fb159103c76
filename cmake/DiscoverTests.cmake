# Lists the tests of a GoogleTest program as CTest tests, each labelled with
# the name of the folder its source lies in. A source file may add labels of
# its own for all its tests with a line
#   // Test labels: realwindow
# The tests of one suite run as one CTest test, in one process: starting a
# process costs more than most tests, above all in the sanitizer build. A
# suite runs one test per process instead when a source of its tests says
#   // Test each case alone
# (long cases, which then spread over the cores, or cases that need a
# process of their own) or skips a test (GTEST_SKIP): a skip is told by its
# output, which in a shared process would also hide the other tests' results.
# ctest starts the tests that took longest in earlier runs first; in a new
# build folder it knows no times and starts them in the order listed, so a
# long case listed late would run alone at the end. Cases run alone by the
# first mark are given a cost, which ctest takes in place of their times in
# every run: they start before any test that took less. The mark's short
# cases (kept alone for a process of their own) start early with them.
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
# First pass: each suite's tests, labels and whether it runs case by case.
set(suites "")
string(JSON suite_count LENGTH "${listing}" testsuites)
if(suite_count GREATER 0)
  math(EXPR last_suite "${suite_count} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON suite GET "${listing}" testsuites ${i})
    string(JSON suite_name GET "${suite}" name)
    string(MD5 key "${suite_name}")
    if(NOT DEFINED "tests_${key}")
      list(APPEND suites "${key}")
      set("name_${key}" "${suite_name}")
      set("tests_${key}" "")
      set("labels_${key}" "")
      set("alone_${key}" FALSE)
      set("long_${key}" FALSE)
    endif()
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
        set(alone FALSE)
        if(EXISTS "${source}")
          file(STRINGS "${source}" marks REGEX "^// Test labels:")
          foreach(mark IN LISTS marks)
            string(REGEX REPLACE "^// Test labels:" "" mark "${mark}")
            string(REGEX MATCHALL "[A-Za-z0-9_]+" more "${mark}")
            list(APPEND labels ${more})
          endforeach()
          file(STRINGS "${source}" lone REGEX "^// Test each case alone|GTEST_SKIP")
          if(lone)
            set(alone TRUE)
          endif()
          file(STRINGS "${source}" long REGEX "^// Test each case alone")
          if(long)
            set("long_${source}" TRUE)
          endif()
        endif()
        set("labels_${source}" "${labels}")
        set("alone_${source}" ${alone})
      endif()
      list(APPEND "tests_${key}" "${suite_name}.${test_name}")
      list(APPEND "labels_${key}" ${labels_${source}})
      if(alone_${source})
        set("alone_${key}" TRUE)
      endif()
      if(long_${source})
        set("long_${key}" TRUE)
      endif()
    endforeach()
  endforeach()
endif()

# add_ctest(<name> <filter> <labels> <timeout>): one process running the
# tests the filter names. A test alone may be skipped; a group never is, so
# its output cannot hide a failure. The process is told its limit
# (SILVA_TEST_TIMEOUT, seconds), so that one that watches its own time can
# give up before ctest ends it and say what it waited for.
set(script "")
macro(add_ctest name filter labels timeout)
  bracket("${name}" bname)
  bracket("--gtest_filter=${filter}" bfilter)
  bracket("${labels}" blabels)
  string(APPEND script
    "add_test(${bname} ${exe} ${bfilter} --gtest_also_run_disabled_tests)\n"
    "set_tests_properties(${bname} PROPERTIES WORKING_DIRECTORY ${wd} LABELS ${blabels} TIMEOUT ${timeout}"
    " ENVIRONMENT SILVA_TEST_TIMEOUT=${timeout})\n")
  if(NOT filter MATCHES ":")
    string(APPEND script
      "set_tests_properties(${bname} PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
  endif()
endmacro()

foreach(key IN LISTS suites)
  set(labels ${labels_${key}})
  list(REMOVE_DUPLICATES labels)
  set(enabled "")
  foreach(full IN LISTS "tests_${key}")
    if(full MATCHES "(^|[./])DISABLED_")
      # Listed, never run: ctest shows it as disabled.
      bracket("${full}" bname)
      add_ctest("${full}" "${full}" "${labels}" ${TEST_TIMEOUT})
      string(APPEND script "set_tests_properties(${bname} PROPERTIES DISABLED TRUE)\n")
    elseif(alone_${key})
      add_ctest("${full}" "${full}" "${labels}" ${TEST_TIMEOUT})
      if(long_${key})
        bracket("${full}" bname)
        string(APPEND script "set_tests_properties(${bname} PROPERTIES COST 100)\n")
      endif()
    else()
      list(APPEND enabled "${full}")
    endif()
  endforeach()
  list(LENGTH enabled count)
  if(count EQUAL 1)
    add_ctest("${enabled}" "${enabled}" "${labels}" ${TEST_TIMEOUT})
  elseif(count GREATER 1)
    # A hung test still ends the run in time, whatever the suite's size.
    math(EXPR timeout "${TEST_TIMEOUT} * ${count}")
    if(timeout GREATER 1500)
      set(timeout 1500)
    endif()
    list(JOIN enabled ":" filter)
    add_ctest("${name_${key}}" "${filter}" "${labels}" ${timeout})
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")

# Run after a test executable is linked: lists its GoogleTest cases and
# writes a ctest file with one entry per test suite.
#
# A suite runs in one process, so the cost every process pays before its
# first test (loading the executable, laying out its Firebird root and
# starting the embedded engine, starting Qt) is paid once per suite rather
# than once per case; the suites still run in parallel under ctest -j.
#
# -DTEST_EXECUTABLE=<file> -DCTEST_FILE=<file> -DWORKING_DIRECTORY=<dir>
# -DTEST_ENVIRONMENT=<VAR=value|...>

string(REPLACE "|" ";" TEST_ENVIRONMENT "${TEST_ENVIRONMENT}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${TEST_ENVIRONMENT} "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the tests of ${TEST_EXECUTABLE} (${result}):\n${output}\n${errors}")
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")

set(script "")
set(suites "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot;
  # typed and parameterised suites add a comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    list(APPEND suites "${suite}")
    # A suite that kills processes of its own ("...KillTest") leaves their
    # lock owners in the engine's shared lock table until the engine finds
    # them dead; a process of another suite that takes a freed process
    # number meanwhile passes for the owner alive, and the suite waits on it
    # for good. Run alone, no other suite takes process numbers meanwhile.
    set(alone "")
    if(suite MATCHES "KillTest$")
      set(alone " RUN_SERIAL TRUE")
    endif()
    # A failed case fails the entry whatever the exit code says: a main
    # that lost the code would otherwise land the fault.
    string(APPEND script
      "add_test([=[${suite}]=] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==] FAIL_REGULAR_EXPRESSION [==[\\[  FAILED  \\]]==]${alone})\n")
  endif()
endforeach()

if(NOT suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
file(WRITE "${CTEST_FILE}" "${script}")

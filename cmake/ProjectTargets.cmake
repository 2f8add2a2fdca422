# Helpers that keep the per-folder CMake files short.

# ledrix_library(<name> SOURCES ... DEPS ...)
# A static library whose headers are included as "<folder>/<file>.h" from src/.
function(ledrix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The folder of ICU probe stops (src/platform/db/IcuProbeStops.h) on the
# library path of every test process.
set(LEDRIX_TEST_ICU_PROBE_STOPS "${CMAKE_BINARY_DIR}/icu-probe-stops")

# ledrix_test(<name> SOURCES ... DEPS ...)
# A GoogleTest executable; every test suite becomes its own ctest entry (see
# AddTestSuites.cmake) so that ctest -j runs the suites in parallel. Its main
# is tests/support/EngineTestMain.cpp, which ends the process with a bounded
# wait for the engine's shutdown; a source among SOURCES that defines a main
# of its own (the Qt mains) takes its place and ends the same way.
function(ledrix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock engine_test_main)
  target_compile_definitions(${name} PRIVATE LEDRIX_TEST_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")

  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS "${suites_file}"
    COMMAND "${CMAKE_COMMAND}"
            "-DTEST_EXECUTABLE=$<TARGET_FILE:${name}>"
            "-DCTEST_FILE=${suites_file}"
            "-DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
            "-DTEST_ENVIRONMENT=QT_QPA_PLATFORM=offscreen|LD_LIBRARY_PATH=${LEDRIX_TEST_ICU_PROBE_STOPS}"
            -P "${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake"
    VERBATIM)
  # ctest reads the suites when the executable has been built; before that
  # it shows one entry that fails and says so.
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
  add_dependencies(${name} icu_probe_stops_folder)
endfunction()

# What a failed GoogleTest case prints: an entry that shows it fails,
# whatever its exit code says.
set(LEDRIX_FAILED_CASE "\\[  FAILED  \\]")

# ledrix_screen_fit_tests(<prefix> <executable> <gtest filter>)
# The tests the filter selects again on 1024 × 768 screens at a 100 %, 125 %
# and 150 % font (<prefix>At96dpi, ...At120dpi, ...At144dpi): the offscreen
# platform's screen from a file (size, dots per inch).
function(ledrix_screen_fit_tests prefix executable filter)
  foreach(dpi 96 120 144)
    set(screen_file "${CMAKE_CURRENT_BINARY_DIR}/screen-1024x768-${dpi}.json")
    file(WRITE "${screen_file}"
      "{\"screens\": [{\"name\": \"fit\", \"x\": 0, \"y\": 0, \"width\": 1024, \"height\": 768,"
      " \"logicalDpi\": ${dpi}, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    add_test(NAME ${prefix}At${dpi}dpi COMMAND ${executable} --gtest_filter=${filter})
    set_tests_properties(${prefix}At${dpi}dpi PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${screen_file};LD_LIBRARY_PATH=${LEDRIX_TEST_ICU_PROBE_STOPS}"
      FAIL_REGULAR_EXPRESSION "${LEDRIX_FAILED_CASE}")
  endforeach()
endfunction()

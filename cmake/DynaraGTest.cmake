# dynara_add_gtest(): one GoogleTest program and its tests, the same way for every test program of
# every tree (GoogleTest itself must already be there: find_package(GTest) or its sources).
#
#   dynara_add_gtest(<target>
#     SOURCES <file>...             the test sources and anything else compiled into the program
#     [LIBRARIES <library>...]      linked (privately) besides GoogleTest's main
#     [INCLUDES <dir>...]
#     [DEFINITIONS <definition>...]
#     [COMPILE_OPTIONS <option>...]
#     [LINK_OPTIONS <option>...]
#     [DEPENDS <target>...]         built first: what the tests load at run time
#     [GMOCK]                       also links GoogleMock
#     [TEST_PREFIX <prefix>]        put before every test name
#     [DISCOVERY_TIMEOUT <seconds>] 60 unless given
#     [PRE_TEST]                    lists the tests when CTest runs, not when the program is built
#     [SSE2_TOO]                    every test once more as "sse2:<name>", with the process code
#                                   held to its SSE2 build (DYNARA_PROCESS_SSE2=1)
#     [PROPERTIES <name> <value>...]) test properties of every test found
include_guard(GLOBAL)
include(GoogleTest)

function(dynara_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GMOCK;PRE_TEST;SSE2_TOO" "TEST_PREFIX;DISCOVERY_TIMEOUT"
                        "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;COMPILE_OPTIONS;LINK_OPTIONS;DEPENDS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "dynara_add_gtest(${target}): needs SOURCES; unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${arg_INCLUDES})
  target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  target_compile_options(${target} PRIVATE ${arg_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE ${arg_LINK_OPTIONS})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  if(arg_GMOCK)
    target_link_libraries(${target} PRIVATE GTest::gmock)
  endif()
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()

  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  set(discovery DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
  if(arg_PRE_TEST)
    list(APPEND discovery DISCOVERY_MODE PRE_TEST)
  endif()
  set(prefix "")
  if(arg_TEST_PREFIX)
    set(prefix TEST_PREFIX ${arg_TEST_PREFIX})
  endif()
  set(properties "")
  if(arg_PROPERTIES)
    set(properties PROPERTIES ${arg_PROPERTIES})
  endif()
  gtest_discover_tests(${target} ${discovery} ${prefix} ${properties})
  if(arg_SSE2_TOO)
    if(arg_PROPERTIES)
      message(FATAL_ERROR "dynara_add_gtest(${target}): SSE2_TOO sets the tests' environment; give no PROPERTIES")
    endif()
    gtest_discover_tests(${target} ${discovery} TEST_PREFIX "sse2:${arg_TEST_PREFIX}"
                         PROPERTIES ENVIRONMENT DYNARA_PROCESS_SSE2=1)
  endif()
endfunction()

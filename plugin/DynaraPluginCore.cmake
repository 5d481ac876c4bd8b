# dynara_plugin_core: the computations of the algorithm (block sizes, coefficients, states, release
# tables, request sizes, meter arithmetic), kept in a static library of their own, free of the
# framework, so that the tests reach each of them directly and the tests' process calls (in every
# tree, the Windows one included) take their blocks from them. Needs dynara_process_layout.
include_guard(DIRECTORY)
add_library(dynara_plugin_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DynaraBlockSizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraWordList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitGainMantissaShift.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraLevelerCoefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraDynamicsCoefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraReleaseTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraInitialStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraDspRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraValueOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DynaraMeterMath.cpp)
target_include_directories(dynara_plugin_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dynara_plugin_core PUBLIC dynara_process_layout)
# Inline members of the framework's exported types keep their declared visibility in every object of
# the plug-in library (VISIBILITY_INLINES_HIDDEN OFF), so that which of them the library exports
# does not depend on where the compiler happens to emit a copy.
set_target_properties(dynara_plugin_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN OFF)

# dynara_process_blocks: the blocks of a process call (coefficients, states, work buffer, release
# tables) from the plug-in's own computations, for every tree that makes process calls in its
# tests: the Linux tree, the Linux tree that records the Windows tests' fixture, and the Windows
# tree. Needs dynara_plugin_core (plugin/DynaraPluginCore.cmake).
include_guard(DIRECTORY)
add_library(dynara_process_blocks STATIC ${CMAKE_CURRENT_LIST_DIR}/DynaraProcessBlocks.cpp)
target_include_directories(dynara_process_blocks PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dynara_process_blocks PUBLIC dynara_plugin_core)

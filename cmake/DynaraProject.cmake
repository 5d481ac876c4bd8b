# The preamble of every tree of the project: the Linux tree (the top folder), the Windows tree
# (windows/) and the Linux tree that records the Windows tests' fixture (windows/fixture/).
# Included once, right after project():
#
#   list(APPEND CMAKE_MODULE_PATH <root>/cmake)
#   include(DynaraProject)
#
# Set DYNARA_DEFAULT_BUILD_TYPE before including to choose the build type used when none is given
# (RelWithDebInfo otherwise).
#
# The arithmetic of the process code is part of its definition: scalar SSE2, IEEE rounding,
# no contraction into fused operations and no fast-math anywhere in the tree.
include_guard(DIRECTORY)

get_filename_component(DYNARA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(toolchain toolchain-mingw-i686.cmake)
  else()
    set(toolchain toolchain-linux-i386.cmake)
  endif()
  message(FATAL_ERROR "Dynara builds 32-bit x86 only: configure with "
                      "-DCMAKE_TOOLCHAIN_FILE=${DYNARA_ROOT}/cmake/${toolchain}")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE)
  if(NOT DYNARA_DEFAULT_BUILD_TYPE)
    set(DYNARA_DEFAULT_BUILD_TYPE RelWithDebInfo)
  endif()
  set(CMAKE_BUILD_TYPE ${DYNARA_DEFAULT_BUILD_TYPE})
endif()

# Every deliverable and tool lands beside the others, so that loaders find them by a fixed layout.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)

option(DYNARA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(DYNARA_ARCH_FLAGS -m32 -msse2 -mfpmath=sse -mstackrealign -ffp-contract=off)
set(DYNARA_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

add_compile_options(${DYNARA_ARCH_FLAGS} ${DYNARA_WARNING_FLAGS})
# Inline variables and template statics stay local to each library: a process-wide unique binding
# would let one library's copy serve the others and keep every library from unloading.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
add_link_options(-m32)

if(DYNARA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Shared libraries must resolve every symbol at link time and keep their own symbols bound inside
# them, so that two libraries with members of the same name never call into each other.
function(dynara_shared_library_defaults target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    PREFIX "")
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic -Wl,-z,defs)
endfunction()

# Restricts a shared library's dynamic symbol table to what the version script lists.
function(dynara_export_map target map_file)
  target_link_options(${target} PRIVATE "-Wl,--version-script=${map_file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map_file}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/DynaraGTest.cmake)

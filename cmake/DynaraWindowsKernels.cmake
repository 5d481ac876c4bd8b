# The Windows builds of the five stand-alone process-code libraries, for the Linux tree that
# carries them as resources of the plug-in library.
#
#   include(DynaraWindowsKernels)
#
# builds the DLLs through the Windows tree (windows/, mingw-w64, without its tests) inside this
# build tree, at <build>/windows-kernels/bin, and provides:
#
#   kernel_generic_windows, kernel_athlon_windows, kernel_athlon4_windows, kernel_pentium4_windows,
#   kernel_multicore_windows
#       imported targets of the DLLs: $<TARGET_FILE:...> is the DLL, and naming one as a
#       dependency (orvanta_embed_resources does) builds it first
#   DYNARA_WINDOWS_KERNEL_RESOURCES
#       "XWGN;1000;kernel_generic_windows;XWAT;1000;...": TYPE ID SOURCE triples for
#       orvanta_embed_resources(Dynara ... ${DYNARA_WINDOWS_KERNEL_RESOURCES})
#   DYNARA_WINDOWS_DLL_<TYPE>  (DYNARA_WINDOWS_DLL_XWGN, ...)  the path of the DLL of one resource
#   DYNARA_WINDOWS_KERNEL_DLLS  all five paths
#   dynara_add_windows_resource_check(<library>)
#       a test that the XW resources inside <library> are, byte for byte, these DLLs
#
# Every variable is also in the cache, so that folders added after the including one see it.
include_guard(GLOBAL)
include(ExternalProject)

set(DYNARA_WINDOWS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../windows)
get_filename_component(DYNARA_WINDOWS_SOURCE_DIR ${DYNARA_WINDOWS_SOURCE_DIR} ABSOLUTE)
set(DYNARA_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows-kernels CACHE INTERNAL "The Linux tree's Windows build")

find_program(DYNARA_MINGW_CXX i686-w64-mingw32-g++-posix)
if(NOT DYNARA_MINGW_CXX)
  message(FATAL_ERROR "The Windows process-code libraries need the mingw-w64 cross compiler "
                      "(i686-w64-mingw32-g++-posix): install the build dependencies with .ci/install-deps")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/KernelTargets.cmake)

set(DYNARA_WINDOWS_KERNEL_DLLS "")
set(DYNARA_WINDOWS_KERNEL_RESOURCES "")
foreach(entry IN LISTS DYNARA_WINDOWS_KERNELS)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 type)
  set(dll ${DYNARA_WINDOWS_BINARY_DIR}/bin/${name}.dll)
  list(APPEND DYNARA_WINDOWS_KERNEL_DLLS ${dll})
  list(APPEND DYNARA_WINDOWS_KERNEL_RESOURCES ${type} 1000 ${name}_windows)
  set(DYNARA_WINDOWS_DLL_${type} ${dll} CACHE INTERNAL "The Windows DLL carried as resource ${type} 1000")
endforeach()
set(DYNARA_WINDOWS_KERNEL_DLLS ${DYNARA_WINDOWS_KERNEL_DLLS} CACHE INTERNAL "The five Windows kernel DLLs")
set(DYNARA_WINDOWS_KERNEL_RESOURCES ${DYNARA_WINDOWS_KERNEL_RESOURCES} CACHE INTERNAL
    "TYPE ID SOURCE triples of the Windows kernels for orvanta_embed_resources")

# Always handed to the Windows tree's own build, which does nothing when nothing changed, so the
# DLLs follow every change of the kernel sources.
ExternalProject_Add(dynara_windows_kernels
  SOURCE_DIR ${DYNARA_WINDOWS_SOURCE_DIR}
  BINARY_DIR ${DYNARA_WINDOWS_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-i686.cmake
             -DDYNARA_WINDOWS_TESTS=OFF
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${DYNARA_WINDOWS_KERNEL_DLLS})

foreach(entry IN LISTS DYNARA_WINDOWS_KERNELS)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 name)
  add_library(${name}_windows SHARED IMPORTED GLOBAL)
  set_target_properties(${name}_windows PROPERTIES IMPORTED_LOCATION ${DYNARA_WINDOWS_BINARY_DIR}/bin/${name}.dll)
  add_dependencies(${name}_windows dynara_windows_kernels)
endforeach()

function(dynara_add_windows_resource_check library)
  # Called from any folder: the paths come from this file's place, not from the including folder.
  get_filename_component(windows_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../windows ABSOLUTE)
  get_filename_component(framework_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../framework ABSOLUTE)
  set(pairs "")
  foreach(entry IN LISTS DYNARA_WINDOWS_KERNELS)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 type)
    string(APPEND pairs "{\"${type}\", \"${DYNARA_WINDOWS_BINARY_DIR}/bin/${name}.dll\"},")
  endforeach()
  dynara_add_gtest(dynara-windows-resource-check-${library}
    SOURCES ${windows_dir}/resource-check/WindowsResourceCheckTest.cpp
    INCLUDES ${framework_dir}
    DEFINITIONS DYNARA_CHECKED_LIBRARY="$<TARGET_FILE:${library}>" "DYNARA_WINDOWS_KERNEL_FILES=${pairs}"
    DEPENDS ${library} dynara_windows_kernels)
endfunction()

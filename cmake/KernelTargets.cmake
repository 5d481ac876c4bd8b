# The process-code targets: the one table of their names, compile-time settings and the resources
# under which the plug-in library carries them. The Linux tree (Code/Native), the Windows tree
# (windows/), the plug-in's resources and the tests all take their rows from here.
#
#   include(KernelTargets)
#
# Each row is name:guard:ftz:daz:linux:windows
#   guard    1: 1e-30 is added to every input sample and to the gate factor
#   ftz      1: the stereo function runs with flush-to-zero
#   daz      1: ... and with denormals-are-zero
#   linux    the resource type of the Linux library inside the plug-in library (ID 1000), - for none
#   windows  the resource type of the Windows DLL inside the plug-in library (ID 1000), - for none
# A target with a Windows DLL is a stand-alone library (its own file, exporting the string
# revision); the others are images that only the plug-in library carries.
#
# Provides, also in the cache so that every folder sees them:
#   DYNARA_KERNEL_TARGETS        the rows
#   DYNARA_STANDALONE_KERNELS    the names of the stand-alone libraries
#   DYNARA_WINDOWS_KERNELS       name:windows for each stand-alone library
#   DYNARA_LINUX_KERNEL_RESOURCES  "XLGN;1000;kernel_generic;...": TYPE ID TARGET triples for
#                                orvanta_embed_resources
# and the functions dynara_kernel_target_fields() and dynara_use_kernel_target_rows() below.

set(DYNARA_KERNEL_TARGETS
  # name            guard ftz daz linux windows
  kernel_generic:1:0:0:XLGN:XWGN
  kernel_athlon:1:0:0:-:XWAT
  kernel_athlon4:1:1:0:XLA4:XWA4
  kernel_pentium4:1:1:1:XLP4:XWP4
  kernel_multicore:0:0:0:XLMC:XWMC
  kernel_pm:1:1:1:XLPM:-
  kernel_pp:1:1:1:XLPP:-
  CACHE INTERNAL "The process-code targets: name:guard:ftz:daz:linux:windows")

# Splits one row into <prefix>_NAME, _GUARD, _FTZ, _DAZ, _LINUX and _WINDOWS in the caller's scope.
function(dynara_kernel_target_fields row prefix)
  string(REPLACE ":" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 6)
    message(FATAL_ERROR "cmake/KernelTargets.cmake: the row '${row}' has ${count} fields, not the six "
                        "name:guard:ftz:daz:linux:windows")
  endif()
  set(index 0)
  foreach(field IN ITEMS NAME GUARD FTZ DAZ LINUX WINDOWS)
    list(GET fields ${index} value)
    set(${prefix}_${field} ${value} PARENT_SCOPE)
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

set(standalone "")
set(windows "")
set(linux_resources "")
foreach(row IN LISTS DYNARA_KERNEL_TARGETS)
  dynara_kernel_target_fields(${row} kernel)
  if(NOT kernel_WINDOWS STREQUAL "-")
    list(APPEND standalone ${kernel_NAME})
    list(APPEND windows ${kernel_NAME}:${kernel_WINDOWS})
  endif()
  if(NOT kernel_LINUX STREQUAL "-")
    list(APPEND linux_resources ${kernel_LINUX} 1000 ${kernel_NAME})
  endif()
endforeach()
set(DYNARA_STANDALONE_KERNELS ${standalone} CACHE INTERNAL "The stand-alone process-code libraries")
set(DYNARA_WINDOWS_KERNELS ${windows} CACHE INTERNAL "name:type of each stand-alone library's Windows DLL")
set(DYNARA_LINUX_KERNEL_RESOURCES ${linux_resources} CACHE INTERNAL
    "TYPE ID TARGET triples of the Linux process code carried by the plug-in library")
unset(standalone)
unset(windows)
unset(linux_resources)

# Gives <target> the table as a C++ header, DynaraKernelTargetRows.h (written into the build tree),
# holding dynaraKernelTargetRows[]: one DynaraKernelTargetRow per target, in the table's order,
# with empty texts for "-".
function(dynara_use_kernel_target_rows target)
  set(directory ${CMAKE_BINARY_DIR}/generated/kernel-targets)
  set(rows "")
  foreach(row IN LISTS DYNARA_KERNEL_TARGETS)
    dynara_kernel_target_fields(${row} kernel)
    foreach(type IN ITEMS LINUX WINDOWS)
      if(kernel_${type} STREQUAL "-")
        set(kernel_${type} "")
      endif()
    endforeach()
    string(APPEND rows "    {\"${kernel_NAME}\", ${kernel_GUARD} != 0, ${kernel_FTZ} != 0, ${kernel_DAZ} != 0, "
                       "\"${kernel_LINUX}\", \"${kernel_WINDOWS}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${directory}/DynaraKernelTargetRows.h CONTENT
"// The process-code targets of this build, written by CMake from cmake/KernelTargets.cmake.
#pragma once

struct DynaraKernelTargetRow {
    const char* name;
    bool inputGuard;        // 1e-30 added to every input sample and to the gate factor
    bool flushToZero;       // the stereo function runs with flush-to-zero
    bool denormalsAreZero;  // ... and with denormals-are-zero
    const char* linuxResource;    // resource type inside the plug-in library, empty for none
    const char* windowsResource;  // resource type of the Windows DLL, empty for an image
};

inline constexpr DynaraKernelTargetRow dynaraKernelTargetRows[] = {
@rows@};
" @ONLY)
  target_include_directories(${target} PRIVATE ${directory})
endfunction()

# Writes the module-definition file of the Windows kernels: the plain C names of the export map,
# and for each of its C++ names every mangled symbol of the string revision's objects that
# demangles to it (complete and base constructors and destructors both).
#
#   cmake -DMAP=<kernel.map> -DNM=<nm> -DCXXFILT=<c++filt> -DOBJECTS=<objects> -DOUTPUT=<def> -P WriteKernelExports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/KernelExportMap.cmake)
dynara_read_kernel_export_map("${MAP}" c_names cpp_names)

set(def "; Generated from ${MAP}: the exports of every Windows kernel.\nEXPORTS\n")
foreach(name IN LISTS c_names)
  string(APPEND def "    ${name}\n")
endforeach()

if(cpp_names)
  execute_process(COMMAND "${NM}" -g --defined-only ${OBJECTS}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${NM} could not list the symbols of ${OBJECTS}")
  endif()
  # 32-bit Windows symbols carry one extra leading underscore; the export names do not.
  string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] _[^\n]+" entries "${symbols}")
  set(kinds "")
  set(mangled "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[0-9a-fA-F]+ ([A-Za-z]) _(.+)$" "\\1" kind "${entry}")
    string(REGEX REPLACE "^[0-9a-fA-F]+ ([A-Za-z]) _(.+)$" "\\2" name "${entry}")
    list(APPEND kinds "${kind}")
    list(APPEND mangled "${name}")
  endforeach()
  list(JOIN mangled "\n" mangled_text)
  file(WRITE "${OUTPUT}.symbols" "${mangled_text}\n")
  execute_process(COMMAND "${CXXFILT}" INPUT_FILE "${OUTPUT}.symbols"
                  OUTPUT_VARIABLE demangled_text RESULT_VARIABLE filt_result)
  file(REMOVE "${OUTPUT}.symbols")
  if(NOT filt_result EQUAL 0)
    message(FATAL_ERROR "${CXXFILT} could not demangle the symbols of ${OBJECTS}")
  endif()
  string(REPLACE "\n" ";" demangled "${demangled_text}")

  set(found "")
  list(LENGTH mangled count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(GET mangled ${i} name)
      list(GET kinds ${i} kind)
      list(GET demangled ${i} readable)
      if(readable IN_LIST cpp_names)
        if(kind MATCHES "^[RDB]$")
          string(APPEND def "    ${name} DATA\n")
        else()
          string(APPEND def "    ${name}\n")
        endif()
        list(APPEND found "${readable}")
      endif()
    endforeach()
  endif()
  foreach(readable IN LISTS cpp_names)
    if(NOT readable IN_LIST found)
      message(FATAL_ERROR "The export map ${MAP} names ${readable}, which the string revision "
                          "compiled for Windows does not define")
    endif()
  endforeach()
endif()

file(WRITE "${OUTPUT}.new" "${def}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

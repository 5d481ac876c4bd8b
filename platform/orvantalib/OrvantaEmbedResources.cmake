# orvanta_embed_resources(<target> [<TYPE> <ID> <SOURCE>]... [MANIFEST <file>]...
#                         [GENERATED <maker> <dir> ([<TYPE> <ID> <SOURCE>] | MANIFEST <file>)...])
#
# Builds a resource table (ResourceTable.md) into the shared library <target>: one resource per
# TYPE ID SOURCE triple, in the order given. TYPE is a four-character code (XPRM, OS56, ...) or,
# for the standard numeric types, a number from 1 to 65535 (1 a cursor, 12 a cursor group); a
# TYPE of digits only is always taken as a number. ID is a number from -32768 to 32767, SOURCE a
# file (relative paths from the calling directory) or the name of a target whose built file is
# embedded (a kernel library, for example). A MANIFEST file holds the same triples, one per
# line; '#' starts a comment and relative file paths are taken from the manifest's folder.
#
# Everything after GENERATED <maker> <dir> is written by the build: the target <maker> writes
# the files into <dir>, relative paths (in triples and manifests alike) are taken from <dir>, the
# files need not exist when the build is configured, and the table is packed again whenever
# <maker> has run.
#
# The table travels in an ELF note of the module, so it adds no symbol; OrvantaLib finds it
# through the module reference the host passes. Repeated calls for one target are not
# supported: give every resource in one call.
#
# orvanta_manifest_entries(<manifest> <out_var>) reads a manifest into a list of "TYPE|ID|SOURCE"
# entries, for builds that need to know what a manifest names.
include_guard(GLOBAL)

function(orvanta_manifest_entries manifest out_var)
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "orvanta_manifest_entries: no manifest ${manifest}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manifest}")
  file(STRINGS "${manifest}" lines)
  set(result)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields field_count)
    if(NOT field_count EQUAL 3)
      message(FATAL_ERROR "${manifest}: '${line}' is not 'TYPE ID SOURCE'")
    endif()
    list(JOIN fields "|" entry)
    list(APPEND result "${entry}")
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(_orvanta_resource_entry target type id source base_dir generated_target out_entries out_deps)
  if(type MATCHES "^[0-9]+$")
    if(type LESS 1 OR type GREATER 65535)
      message(FATAL_ERROR "orvanta_embed_resources(${target}): numeric resource type '${type}' is not from 1 "
                          "to 65535")
    endif()
    set(type_word "${type}")
  else()
    string(LENGTH "${type}" type_length)
    if(NOT type_length EQUAL 4 OR NOT type MATCHES "^[ -~]+$" OR type MATCHES "[\"\\\\]")
      message(FATAL_ERROR "orvanta_embed_resources(${target}): resource type '${type}' is not four "
                          "printable characters or a number; write codes such as XPRM or OS56, or 12")
    endif()
    string(HEX "${type}" type_hex)
    set(type_word "0x${type_hex}")
  endif()
  if(NOT id MATCHES "^-?[0-9]+$" OR id LESS -32768 OR id GREATER 32767)
    message(FATAL_ERROR "orvanta_embed_resources(${target}): resource ID '${id}' of ${type} is not "
                        "a number from -32768 to 32767")
  endif()
  if(NOT generated_target AND TARGET "${source}")
    set(path "$<TARGET_FILE:${source}>")
    set(${out_deps} ${${out_deps}} "${source}" PARENT_SCOPE)
  else()
    if(IS_ABSOLUTE "${source}")
      set(path "${source}")
    else()
      set(path "${base_dir}/${source}")
    endif()
    set(${out_deps} ${${out_deps}} "${path}" PARENT_SCOPE)
    if(NOT generated_target AND NOT EXISTS "${path}")
      message(FATAL_ERROR "orvanta_embed_resources(${target}): ${type} ${id}: no file or target "
                          "'${source}' (looked for ${path})")
    endif()
    if(path MATCHES "[\"\\\\\n]")
      message(FATAL_ERROR "orvanta_embed_resources(${target}): the path ${path} holds a quote or a "
                          "backslash, which the assembler cannot take; rename the file")
    endif()
  endif()
  set(${out_entries} ${${out_entries}} "${type}|${type_word}|${id}|${path}" PARENT_SCOPE)
endfunction()

function(orvanta_embed_resources target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "orvanta_embed_resources: '${target}' is not a target")
  endif()
  set(entries)
  set(deps)
  set(generated_target)
  set(generated_dir)
  set(args ${ARGN})
  list(LENGTH args remaining)
  while(remaining GREATER 0)
    list(POP_FRONT args first)
    if(first STREQUAL "GENERATED")
      list(LENGTH args left)
      if(left LESS 2)
        message(FATAL_ERROR "orvanta_embed_resources(${target}): GENERATED is not followed by the target "
                            "that writes the files and their folder")
      endif()
      list(POP_FRONT args generated_target generated_dir)
      list(APPEND deps "${generated_target}")
    elseif(first STREQUAL "MANIFEST")
      list(POP_FRONT args manifest)
      if(NOT IS_ABSOLUTE "${manifest}")
        set(manifest "${CMAKE_CURRENT_SOURCE_DIR}/${manifest}")
      endif()
      if(NOT EXISTS "${manifest}")
        message(FATAL_ERROR "orvanta_embed_resources(${target}): no manifest ${manifest}")
      endif()
      if(generated_target)
        set(manifest_dir "${generated_dir}")
      else()
        get_filename_component(manifest_dir "${manifest}" DIRECTORY)
      endif()
      orvanta_manifest_entries("${manifest}" manifest_entries)
      foreach(manifest_entry IN LISTS manifest_entries)
        string(REPLACE "|" ";" fields "${manifest_entry}")
        list(GET fields 0 type)
        list(GET fields 1 id)
        list(GET fields 2 source)
        _orvanta_resource_entry(${target} "${type}" "${id}" "${source}" "${manifest_dir}" "${generated_target}"
                                entries deps)
      endforeach()
    else()
      list(LENGTH args left)
      if(left LESS 2)
        message(FATAL_ERROR "orvanta_embed_resources(${target}): '${first}' is not followed by an ID "
                            "and a source; give TYPE ID SOURCE triples")
      endif()
      list(POP_FRONT args id source)
      if(generated_target)
        set(base_dir "${generated_dir}")
      else()
        set(base_dir "${CMAKE_CURRENT_SOURCE_DIR}")
      endif()
      _orvanta_resource_entry(${target} "${first}" "${id}" "${source}" "${base_dir}" "${generated_target}"
                              entries deps)
    endif()
    list(LENGTH args remaining)
  endwhile()

  # Two resources of one type (letters compared without case) and ID would shadow each other.
  set(seen)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 type)
    list(GET fields 2 id)
    string(TOLOWER "${type}:${id}" key)
    if(key IN_LIST seen)
      message(FATAL_ERROR "orvanta_embed_resources(${target}): ${type} ${id} is given twice")
    endif()
    list(APPEND seen "${key}")
  endforeach()

  # The table is an ELF note written by the assembler: header, directory, then each resource's
  # bytes (included with .incbin) padded to four bytes. Offsets are label differences, so the
  # packer needs no sizes of its own and the files are read only when the module is built.
  list(LENGTH entries count)
  set(asm "  \".pushsection .note.orvanta.resources,\\\"a\\\",%note\\n\"\n")
  string(APPEND asm "  \".balign 4\\n.long 8\\n.long .Lorvanta_end - .Lorvanta_begin\\n.long 0x4F525354\\n\"\n")
  string(APPEND asm "  \".asciz \\\"Orvanta\\\"\\n.balign 4\\n.Lorvanta_begin:\\n\"\n")
  string(APPEND asm "  \".long 0x4F525652\\n.long 1\\n.long ${count}\\n.long 0\\n\"\n")
  set(index 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 1 type_hex)
    list(GET fields 2 id)
    string(APPEND asm "  \".long ${type_hex}\\n.long ${id}\\n.long .Lorvanta_r${index} - .Lorvanta_begin\\n"
                      ".long .Lorvanta_r${index}_end - .Lorvanta_r${index}\\n\"\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(index 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 3 path)
    string(APPEND asm "  \".Lorvanta_r${index}:\\n.incbin \\\"${path}\\\"\\n.Lorvanta_r${index}_end:\\n.balign 4\\n\"\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm "  \".Lorvanta_end:\\n.popsection\\n\"\n")

  # The source is copied into place whenever a resource changes (a target named as DEPENDS
  # also makes the copy wait for that target and rerun when its file is rebuilt), so the
  # assembler reads the new bytes.
  set(template "${CMAKE_CURRENT_BINARY_DIR}/${target}_orvanta_resources.in")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_orvanta_resources.cpp")
  file(GENERATE OUTPUT "${template}" CONTENT
       "// Generated by orvanta_embed_resources for ${target}: its resource table.\n__asm__(\n${asm});\n")
  add_custom_command(OUTPUT "${generated}"
    COMMAND ${CMAKE_COMMAND} -E copy "${template}" "${generated}"
    DEPENDS "${template}" ${deps}
    COMMENT "Packing the resource table of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${generated}")
endfunction()

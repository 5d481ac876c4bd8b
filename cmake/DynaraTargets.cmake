# Shared compile settings of every target of the tree.
#
# The arithmetic of the process code is part of its definition: scalar SSE2, IEEE rounding,
# no contraction into fused operations and no fast-math anywhere in the tree.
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

# Fails when a process-code library holds a fused multiply-add: every multiply and add of the
# chain rounds on its own, in both builds of the chain. Run as a test with -DOBJDUMP=... and
# -DLIBRARIES=<list>.
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${library}
                  OUTPUT_VARIABLE code RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot disassemble ${library}")
  endif()
  string(REGEX MATCH "\tv?fn?m(add|sub)[a-z0-9]*[ \t][^\n]*" fused "${code}")
  if(fused)
    message(FATAL_ERROR "${library} holds a fused multiply-add: ${fused}")
  endif()
  string(REGEX MATCHALL "\tv[a-z0-9]+[ \t][^\n]*%ymm" wide "${code}")
  list(LENGTH wide wideCount)
  message(STATUS "${library}: no fused multiply-add, ${wideCount} instructions on YMM registers")
endforeach()

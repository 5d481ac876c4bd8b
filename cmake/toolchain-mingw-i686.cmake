# Cross-build for 32-bit x86 Windows from a Debian host with the mingw-w64 compilers of the
# posix threading model (g++-mingw-w64-i686-posix). Programs built here run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(DYNARA_MINGW_TRIPLE i686-w64-mingw32)
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${DYNARA_MINGW_TRIPLE}-gcc-posix)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${DYNARA_MINGW_TRIPLE}-g++-posix)
endif()
set(CMAKE_RC_COMPILER ${DYNARA_MINGW_TRIPLE}-windres)

# Headers and libraries come from the mingw-w64 sysroot only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${DYNARA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the Windows programs through wine; the prefix and its settings come from the
# environment (scripts/test-windows makes a private one).
find_program(DYNARA_WINE wine)
if(DYNARA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DYNARA_WINE})
endif()

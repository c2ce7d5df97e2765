# Cross-compiling for 64-bit desktop Windows with Debian's mingw-w64 toolchain:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# (a Release build unless -DCMAKE_BUILD_TYPE says otherwise)
# Either thread model of Debian's compilers will do (-win32 or -posix); the
# program uses no threads and links its runtime statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PQV_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${PQV_MINGW_TRIPLE}-g++-win32 ${PQV_MINGW_TRIPLE}-g++-posix
  ${PQV_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${PQV_MINGW_TRIPLE}-gcc-win32 ${PQV_MINGW_TRIPLE}-gcc-posix
  ${PQV_MINGW_TRIPLE}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${PQV_MINGW_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR NAMES ${PQV_MINGW_TRIPLE}-gcc-ar-win32 ${PQV_MINGW_TRIPLE}-gcc-ar-posix
  ${PQV_MINGW_TRIPLE}-ar)
find_program(CMAKE_RANLIB NAMES ${PQV_MINGW_TRIPLE}-gcc-ranlib-win32 ${PQV_MINGW_TRIPLE}-gcc-ranlib-posix
  ${PQV_MINGW_TRIPLE}-ranlib)

# Headers and libraries come from the cross sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PQV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# An optimised program unless the configure line asks for another build type.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Debug, Release, RelWithDebInfo or MinSizeRel")
endif()

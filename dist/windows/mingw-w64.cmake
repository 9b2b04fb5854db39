# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix-thread compilers, whose
# C++ runtime has std::thread). Used for the libraries the game needs and for the game itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers and libraries come from MinGW and the cross-built libraries, never from the Linux host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${DRIZZLE_WIN64_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC's own runtime goes into each program and DLL, so that none needs libgcc's or libstdc++'s DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# pkg-config reads only the cross-built libraries' .pc files, never the Linux host's. The
# compiler checks read this file again in projects of their own, in the same process: they get
# the prefixes too, or they would empty the variable for the configure that follows.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DRIZZLE_WIN64_PREFIXES)
set(_drizzle_pkgconfig "")
foreach(_prefix IN LISTS DRIZZLE_WIN64_PREFIXES)
  list(APPEND _drizzle_pkgconfig ${_prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" _drizzle_pkgconfig "${_drizzle_pkgconfig}")
set(ENV{PKG_CONFIG_LIBDIR} "${_drizzle_pkgconfig}")

# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX threads).
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DLARNIVO_WIN_PREFIX=$(scripts/build-win-deps)
#
# LARNIVO_WIN_PREFIX (a cache variable or the environment variable of that
# name) holds SDL2 and FreeType built static by scripts/build-win-deps. Only
# the mingw root and that prefix are searched for libraries, headers and
# packages: the build machine's own SDL2 or FreeType must never be linked
# into a Windows program. Programs (the compilers' helpers, pkg-config) come
# from the build machine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LARNIVO_MINGW_TRIPLET x86_64-w64-mingw32)
# The -posix compilers: std::thread and std::mutex need the POSIX thread model.
set(CMAKE_C_COMPILER ${LARNIVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LARNIVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LARNIVO_MINGW_TRIPLET}-windres)

if(NOT LARNIVO_WIN_PREFIX AND DEFINED ENV{LARNIVO_WIN_PREFIX})
  set(LARNIVO_WIN_PREFIX "$ENV{LARNIVO_WIN_PREFIX}")
endif()
set(LARNIVO_WIN_PREFIX "${LARNIVO_WIN_PREFIX}" CACHE PATH
  "Prefix holding SDL2 and FreeType for Windows (scripts/build-win-deps)")
# try_compile projects read this file again; hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LARNIVO_WIN_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${LARNIVO_MINGW_TRIPLET})
if(LARNIVO_WIN_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${LARNIVO_WIN_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the prefix's .pc files; without this a re-configure
# could pick up the build machine's sdl2.pc or freetype2.pc.
if(LARNIVO_WIN_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${LARNIVO_WIN_PREFIX}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/nonexistent")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The Windows build, included by CMakeLists.txt when cross-compiling with
# cmake/mingw-w64.cmake (WIN32 set). `make windows` does all of it:
#
#   prefix=$(scripts/build-win-deps)
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DLARNIVO_WIN_PREFIX=$prefix -DLARNIVO_SDL2_TTF_SOURCE=<SDL2_ttf source>
#   cmake --build build-win
#
# The result, build-win/larnivo.exe, is one fully static program: SDL2,
# FreeType, SDL2_ttf, the C++ runtime and the POSIX thread library are linked
# in, so it needs only the DLLs that Windows itself ships. It runs in the GUI
# subsystem (no console window) and carries an icon, a manifest (the
# player's own rights, the current common controls) and version information.
#
# Options:
#   LARNIVO_WIN_PREFIX        SDL2 and FreeType from scripts/build-win-deps
#   LARNIVO_SDL2_TTF_SOURCE   SDL2_ttf's unpacked source (scripts/fetch-source)
#   (the version written into the program is the project's, CMakeLists.txt)
#   LARNIVO_TEST_SOURCE_DIR   the source folder as the test program sees it
#                             (default ".": the folder it runs in, which holds
#                             a copy of tests/fixtures)

set(LARNIVO_VERSION "${PROJECT_VERSION}")
set(LARNIVO_SDL2_TTF_SOURCE "" CACHE PATH "SDL2_ttf's unpacked source (scripts/fetch-source)")

# --- the libraries of the prefix ---------------------------------------------
if(NOT LARNIVO_WIN_PREFIX OR NOT EXISTS "${LARNIVO_WIN_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The Windows build needs -DLARNIVO_WIN_PREFIX=<prefix> holding SDL2 and FreeType: "
    "run scripts/build-win-deps, which builds them and prints the prefix (or use `make windows`).")
endif()
if(NOT LARNIVO_SDL2_TTF_SOURCE OR NOT EXISTS "${LARNIVO_SDL2_TTF_SOURCE}/SDL_ttf.c")
  message(FATAL_ERROR "The Windows build needs -DLARNIVO_SDL2_TTF_SOURCE=<folder with SDL_ttf.c>: "
    "run scripts/fetch-source libsdl2-ttf 2.20.1 (or use `make windows`).")
endif()

# SDL2's own CMake package: the static library with the system libraries it
# needs (user32, gdi32, winmm, imm32, ...), and SDL2main, which gives a GUI
# program its WinMain and hands the command line to main().
# A new prefix (other versions or recipe) must not keep the old one's package.
if(DEFINED SDL2_DIR AND NOT SDL2_DIR STREQUAL "${LARNIVO_WIN_PREFIX}/lib/cmake/SDL2")
  unset(SDL2_DIR CACHE)
endif()
find_package(SDL2 CONFIG REQUIRED PATHS "${LARNIVO_WIN_PREFIX}/lib/cmake/SDL2" NO_DEFAULT_PATH)

add_library(larnivo_win_freetype STATIC IMPORTED)
set_target_properties(larnivo_win_freetype PROPERTIES
  IMPORTED_LOCATION "${LARNIVO_WIN_PREFIX}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${LARNIVO_WIN_PREFIX}/include/freetype2")

# SDL2_ttf from its source, without HarfBuzz, as on the desktop.
add_library(larnivo_sdl2_ttf STATIC "${LARNIVO_SDL2_TTF_SOURCE}/SDL_ttf.c")
target_include_directories(larnivo_sdl2_ttf BEFORE PUBLIC "${LARNIVO_SDL2_TTF_SOURCE}")
target_compile_definitions(larnivo_sdl2_ttf PRIVATE TTF_USE_HARFBUZZ=0)
target_compile_options(larnivo_sdl2_ttf PRIVATE -w)
target_link_libraries(larnivo_sdl2_ttf PUBLIC SDL2::SDL2-static larnivo_win_freetype)

target_link_libraries(larnivo_shared PUBLIC larnivo_sdl2_ttf SDL2::SDL2-static)
# Reading aloud through SAPI (engine/speech_windows.cpp) is a COM object.
target_link_libraries(larnivo_engine PUBLIC ole32)
include(${CMAKE_CURRENT_LIST_DIR}/default_font.cmake)

# Every program of this build: linked fully static. Without -static the
# POSIX-threads compiler links libwinpthread-1.dll, and libstdc++ and libgcc
# would be DLLs too, none of which a Windows PC has.
function(larnivo_win_static target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()

# --- the program ---------------------------------------------------------------
set(LARNIVO_ICON_FILE "${CMAKE_BINARY_DIR}/generated/larnivo.ico")
add_custom_command(OUTPUT "${LARNIVO_ICON_FILE}"
  COMMAND "${CMAKE_SOURCE_DIR}/cmake/windows/make-icon" "${LARNIVO_ICON_FILE}"
  DEPENDS "${CMAKE_SOURCE_DIR}/cmake/windows/make-icon"
  COMMENT "Drawing the program's icon"
  VERBATIM)
string(REGEX MATCHALL "[0-9]+" _larnivo_version_parts "${LARNIVO_VERSION}")
list(APPEND _larnivo_version_parts 0 0 0 0)
list(SUBLIST _larnivo_version_parts 0 4 _larnivo_version_parts)
string(REPLACE ";" "," LARNIVO_VERSION_COMMAS "${_larnivo_version_parts}")
string(REPLACE ";" "." LARNIVO_VERSION_DOTS "${_larnivo_version_parts}")
set(LARNIVO_MANIFEST_FILE "${CMAKE_BINARY_DIR}/generated/larnivo.manifest")
configure_file("${CMAKE_SOURCE_DIR}/cmake/windows/larnivo.manifest.in" "${LARNIVO_MANIFEST_FILE}" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/cmake/windows/larnivo.rc.in" "${CMAKE_BINARY_DIR}/generated/larnivo.rc" @ONLY)
set_source_files_properties("${CMAKE_BINARY_DIR}/generated/larnivo.rc" PROPERTIES
  OBJECT_DEPENDS "${LARNIVO_ICON_FILE};${LARNIVO_MANIFEST_FILE}")

# WIN32: the GUI subsystem (-mwindows), so no console window opens beside
# the game.
add_executable(larnivo WIN32 ${LARNIVO_DESKTOP_ENTRY} "${CMAKE_BINARY_DIR}/generated/larnivo.rc")
target_link_libraries(larnivo PRIVATE SDL2::SDL2main larnivo_titles)
larnivo_win_static(larnivo)
# The icon must exist before windres reads the .rc file.
add_custom_target(larnivo_icon DEPENDS "${LARNIVO_ICON_FILE}")
add_dependencies(larnivo larnivo_icon)

# Fonts are looked up beside the program, so the build tree mirrors an install.
add_custom_command(TARGET larnivo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets $<TARGET_FILE_DIR:larnivo>/assets)

# --- the unit tests, run under Wine by tests/windows/run ---------------------
if(LARNIVO_TESTS)
  # GoogleTest from the source that Debian's libgtest-dev ships (found on the
  # build machine, outside the cross root).
  find_path(LARNIVO_GTEST_SOURCE CMakeLists.txt
    PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "GoogleTest's source (Debian's libgtest-dev)")
  if(NOT LARNIVO_GTEST_SOURCE)
    message(FATAL_ERROR "GoogleTest's source /usr/src/googletest is missing: install libgtest-dev "
      "(scripts/install-deps windows) or configure with -DLARNIVO_TESTS=OFF")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory("${LARNIVO_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

  # The test program reads its fixture files relative to the folder it runs
  # in, where the build copies tests/fixtures: the folder of larnivo_tests.exe
  # is complete in itself, for Wine run by another user or a Windows PC.
  set(LARNIVO_TEST_SOURCE_DIR "." CACHE STRING
    "The source folder as the Windows test program sees it (its fixtures below tests/fixtures)")
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  add_executable(larnivo_tests ${TEST_SOURCES})
  target_link_libraries(larnivo_tests PRIVATE larnivo_core gtest gtest_main)
  target_compile_definitions(larnivo_tests PRIVATE
    LARNIVO_SOURCE_DIR="${LARNIVO_TEST_SOURCE_DIR}"
    LARNIVO_PROGRAM="larnivo.exe")
  larnivo_win_static(larnivo_tests)
  add_dependencies(larnivo_tests larnivo)
  larnivo_embed_text(larnivo_tests tests/fixtures/tsv/sample.tsv tsv_sample.h TSV_SAMPLE)
  larnivo_embed_text(larnivo_tests tests/fixtures/tsv/sample.tsv tsv_sample_blanked.h TSV_SAMPLE_BLANKED BLANK_COMMENTS)

  if(EXISTS "${CMAKE_SOURCE_DIR}/tests/fixtures")
    add_custom_command(TARGET larnivo_tests POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/tests/fixtures"
              "$<TARGET_FILE_DIR:larnivo_tests>/tests/fixtures"
      VERBATIM)
  endif()
endif()

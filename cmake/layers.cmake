# The three layers as three libraries, the same on every build (desktop,
# browser, Windows):
#
#   larnivo_shared   shared/   services any title could use; links SDL2 and SDL2_ttf
#   larnivo_engine   engine/   the quiz engine and the program entries' parts; links larnivo_shared
#   larnivo_title_<id> titles/<id>/  one title each (its title.cmake); links larnivo_engine
#   larnivo_titles   titles/titles.cpp  the list of the titles (titles/titles.cmake); links them all
#
# Each library exposes only its own folder as an include path, so an engine
# file cannot name a title header by "game.h" or <antonym/game.h>, nor a
# shared file an engine header, nor a title another title's header. A
# relative "../titles/antonym/game.h" would still be found by its path:
# before a layer's library is compiled, cmake/check_layers.cmake reads every
# #include line of its files and stops the build when one reaches a folder
# the layer may not use.
#
# larnivo_core is everything together, with the repository's root as include
# path ("engine/x.h", "titles/antonym/x.h"), for the programs outside the
# layers: tests, tools, benchmarks and fuzz targets.
#
# Platform files: what differs between the builds lives in files named
# *_posix.cpp, *_windows.cpp and *_web.cpp, and what both desktop builds
# share in *_desktop.cpp; each build takes its own. The browser build uses
# the POSIX files of shared/ (its C library is POSIX), and its own where
# shared/ has one: the care worker's code hash, whose POSIX file needs
# libcrypt, which the browser has not. The program entries
# (engine/main_*.cpp) belong to no library: each build makes its program of
# its own entry.

include(${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake)

if(EMSCRIPTEN)
  set(_larnivo_platforms_shared posix web)
  set(_larnivo_platforms web)
elseif(WIN32)
  set(_larnivo_platforms_shared windows)
  set(_larnivo_platforms windows desktop)
else()
  set(_larnivo_platforms_shared posix)
  set(_larnivo_platforms posix desktop)
endif()

# larnivo_layer_sources(<out var> <folder> <platform suffixes>)
function(larnivo_layer_sources out folder)
  file(GLOB _all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  list(FILTER _all EXCLUDE REGEX "/main_[a-z]+\\.cpp$")
  set(_common ${_all})
  list(FILTER _common EXCLUDE REGEX "_(posix|windows|web|desktop)\\.cpp$")
  set(_chosen ${_common})
  foreach(_suffix ${ARGN})
    set(_these ${_all})
    list(FILTER _these INCLUDE REGEX "_${_suffix}\\.cpp$")
    list(APPEND _chosen ${_these})
  endforeach()
  set(${out} ${_chosen} PARENT_SCOPE)
endfunction()

# larnivo_layer_check(<library> <folder> ALLOWED <folders> FORBIDDEN <folders>)
function(larnivo_layer_check library folder)
  cmake_parse_arguments(_arg "" "" "ALLOWED;FORBIDDEN" ${ARGN})
  file(GLOB _files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  string(REPLACE "/" "_" _stamp_name "${folder}")
  set(_stamp "${CMAKE_BINARY_DIR}/layers/${_stamp_name}.checked")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
            "-DALLOWED=${_arg_ALLOWED}" "-DFORBIDDEN=${_arg_FORBIDDEN}" "-DSTAMP=${_stamp}"
            -P "${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake"
    DEPENDS ${_files} "${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake"
    COMMENT "Checking the includes of ${folder}/ against the layers"
    VERBATIM)
  add_custom_target(${library}_layer_check DEPENDS "${_stamp}")
  add_dependencies(${library} ${library}_layer_check)
endfunction()

larnivo_layer_sources(LARNIVO_SHARED_SOURCES shared ${_larnivo_platforms_shared})
larnivo_layer_sources(LARNIVO_ENGINE_SOURCES engine ${_larnivo_platforms})
# The browser's own part of SDL belongs to the game's program alone
# (cmake/web.cmake): the build's tools link SDL itself.
list(FILTER LARNIVO_ENGINE_SOURCES EXCLUDE REGEX "/sdl_canvas_web\\.cpp$")

if(EMSCRIPTEN)
  # shared/ files of the browser's own replace their POSIX ones.
  file(GLOB _larnivo_shared_web CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/shared/*_web.cpp")
  foreach(_web ${_larnivo_shared_web})
    string(REGEX REPLACE "_web\\.cpp$" "_posix.cpp" _posix "${_web}")
    list(REMOVE_ITEM LARNIVO_SHARED_SOURCES "${_posix}")
  endforeach()
endif()

add_library(larnivo_shared STATIC ${LARNIVO_SHARED_SOURCES})
target_include_directories(larnivo_shared PUBLIC "${CMAKE_SOURCE_DIR}/shared")
# The care worker's code hash (shared/code_hash_*.cpp): the system's own
# password hashing, libcrypt's on Linux, bcrypt.dll's on Windows.
if(WIN32)
  target_link_libraries(larnivo_shared PUBLIC bcrypt)
elseif(NOT EMSCRIPTEN)
  target_link_libraries(larnivo_shared PUBLIC crypt)
endif()

add_library(larnivo_engine STATIC ${LARNIVO_ENGINE_SOURCES})
target_include_directories(larnivo_engine PUBLIC "${CMAKE_SOURCE_DIR}/engine")
target_link_libraries(larnivo_engine PUBLIC larnivo_shared)

larnivo_layer_check(larnivo_shared shared ALLOWED shared FORBIDDEN engine titles)
larnivo_layer_check(larnivo_engine engine ALLOWED engine shared FORBIDDEN titles)

# The titles, each a library of its own folder, and their list.
include(titles/titles.cmake)

add_library(larnivo_core INTERFACE)
target_include_directories(larnivo_core INTERFACE "${CMAKE_SOURCE_DIR}")
target_link_libraries(larnivo_core INTERFACE larnivo_titles)

# The program entries, one per build.
set(LARNIVO_DESKTOP_ENTRY "${CMAKE_SOURCE_DIR}/engine/main_desktop.cpp")
set(LARNIVO_WEB_ENTRY "${CMAKE_SOURCE_DIR}/engine/main_web.cpp")

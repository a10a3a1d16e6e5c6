# The browser build, included by CMakeLists.txt under emcmake (EMSCRIPTEN set).
#
# SDL2, SDL2_ttf and FreeType come from the prefix that scripts/build-web-deps
# builds with Debian's emscripten (its own ports would download them, which
# cannot work here). `make web` does all of it:
#
#   prefix=$(scripts/build-web-deps)
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DLARNIVO_WEB_PREFIX=$prefix
#   cmake --build build-web
#
# The result is a static folder, build-web/site/: the module, the page's files
# from web/, the face, icons and the font licences, under content-hashed names
# with gzip and brotli copies (scripts/package_web_site.py). Serve it as it is
# (`make serve`; README: on a web server).
#
# Options:
#   LARNIVO_WEB_PREFIX          the prefix of scripts/build-web-deps (also read
#                               from the environment variable of that name)
#   LARNIVO_WEB_SITE_DIR        output folder (default <build>/site)
#   LARNIVO_WEB_FACE_SOURCE     the face cut down by scripts/subset-web-font
#                               into the page's face (served in WOFF2 parts,
#                               fonts/larnivo-gothic-page, -rest and -title-<id>)
#                               (default: NanumGothic Bold from fonts-nanum)
#   LARNIVO_WEB_RUNTIME_METHODS Module methods the page may call (ccall,
#                               UTF8ToString and FS for the exported functions
#                               of the browser entry and the session file)
#   LARNIVO_WEB_SMOKE_FONT      the face of the toolchain's smoke program
#                               (bench/web_smoke; target web_smoke, built only
#                               when asked for, into <build>/smoke-site)
#
# The module has no glyph rasteriser: the page draws every text, and the one
# thing the game measures, the board's prompt at the sizes it tries, comes
# from a table of the page's face (shared/face_metrics.h) that
# tools/face_metrics writes at build time from the face and the titles'
# prompts, with SDL_ttf's own arithmetic; the browser tests hold every width
# against SDL_ttf (tools/face_metrics_check). So larnivo.wasm links SDL2 but
# neither SDL2_ttf nor FreeType, and the game starts without the face: the
# link fails should anything the game runs reach SDL_ttf again. SDL2_ttf and
# FreeType serve the build's own tools.

set(LARNIVO_WEB_PREFIX "$ENV{LARNIVO_WEB_PREFIX}" CACHE PATH
  "Prefix holding SDL2, SDL2_ttf and FreeType built by scripts/build-web-deps")
set(LARNIVO_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder of the served browser build")
set(LARNIVO_WEB_RUNTIME_METHODS "ccall,cwrap,UTF8ToString,FS" CACHE STRING
  "Runtime methods the page may use on Module")

# --- the libraries of the prefix ---------------------------------------------
if(NOT LARNIVO_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs -DLARNIVO_WEB_PREFIX=<prefix>: run "
    "scripts/build-web-deps, which builds SDL2, FreeType and SDL2_ttf and prints the prefix "
    "(or use `make web`).")
endif()
foreach(lib SDL2 SDL2_ttf freetype)
  set(_path "${LARNIVO_WEB_PREFIX}/lib/lib${lib}.a")
  if(NOT EXISTS "${_path}")
    message(FATAL_ERROR "${_path} is missing: run scripts/build-web-deps for a complete prefix.")
  endif()
  add_library(larnivo_web_${lib} STATIC IMPORTED)
  set_target_properties(larnivo_web_${lib} PROPERTIES IMPORTED_LOCATION "${_path}")
endforeach()

# SDL2's headers, which every library of the project compiles against.
# SDL_ttf.h sits beside SDL.h and is included the same way as on the
# desktop (<SDL.h>, <SDL_ttf.h>): shared/font.cpp is compiled here too, but
# nothing of the game calls it.
add_library(larnivo_web_sdl_headers INTERFACE)
target_include_directories(larnivo_web_sdl_headers SYSTEM INTERFACE
  "${LARNIVO_WEB_PREFIX}/include/SDL2" "${LARNIVO_WEB_PREFIX}/include")
target_link_options(larnivo_web_sdl_headers INTERFACE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1")
# SDL2 itself, which the build's tools link. The game links its own part of
# SDL for the page's canvas instead (engine/sdl_canvas_web.cpp).
add_library(larnivo_web_sdl INTERFACE)
target_link_libraries(larnivo_web_sdl INTERFACE larnivo_web_sdl_headers larnivo_web_SDL2)
# SDL2_ttf and FreeType, for the build's tools and the smoke program.
add_library(larnivo_web_ttf INTERFACE)
target_include_directories(larnivo_web_ttf SYSTEM INTERFACE "${LARNIVO_WEB_PREFIX}/include/freetype2")
target_link_libraries(larnivo_web_ttf INTERFACE larnivo_web_SDL2_ttf larnivo_web_freetype larnivo_web_sdl)
# The programs that run in the page; the build's own tools run in Node.js.
set(LARNIVO_WEB_ENVIRONMENT "SHELL:-s ENVIRONMENT=web")
# Link-time optimisation over all of the project's code: the module's wasm
# is about a tenth smaller (measured: 175 to 156 KB brotli with emmalloc
# below), which a slow link downloads before the game runs.
# (CMAKE_<LANG>_FLAGS, read when the build is generated, reach the
# libraries made before this file too.)
string(APPEND CMAKE_C_FLAGS " -flto")
string(APPEND CMAKE_CXX_FLAGS " -flto")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -flto")

# emcc's link step runs JavaScript tools that need Node.js modules installed
# by Debian under /usr/share/nodejs; set their path for every link.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# larnivo_web_pack_file(target host_file packed_path): puts host_file into the
# target's .data file at packed_path and relinks when the file changes.
function(larnivo_web_pack_file target host_file packed_path)
  if(NOT EXISTS "${host_file}")
    message(FATAL_ERROR "${target}: face file ${host_file} does not exist")
  endif()
  # file_packager reads '@' as the separator of host and packed path.
  string(REPLACE "@" "@@" _host "${host_file}")
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${_host}@${packed_path}")
  get_target_property(_deps ${target} LINK_DEPENDS)
  if(NOT _deps)
    set(_deps "")
  endif()
  list(APPEND _deps "${host_file}")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS "${_deps}")
endfunction()

# --- the game ----------------------------------------------------------------
target_link_libraries(larnivo_shared PUBLIC larnivo_web_sdl_headers)
# Emscripten's toolchain confines find_file() to its sysroot, so the host's
# faces are looked up here, outside it.
find_file(LARNIVO_WEB_NANUM_GOTHIC NanumGothic.ttf
  PATHS /usr/share/fonts/truetype/nanum /usr/local/share/fonts/truetype/nanum
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "NanumGothic from fonts-nanum, found on the build host")
find_file(LARNIVO_WEB_FACE_SOURCE NanumGothicBold.ttf
  PATHS /usr/share/fonts/truetype/nanum /usr/local/share/fonts/truetype/nanum
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "The face that the browser build's face is cut from (fonts-nanum's NanumGothic Bold)")
if(NOT LARNIVO_WEB_FACE_SOURCE)
  message(FATAL_ERROR "NanumGothicBold.ttf was not found: install fonts-nanum (scripts/install-deps web) "
    "or set -DLARNIVO_WEB_FACE_SOURCE=/path/to/a/hangul-face.ttf")
endif()

# The browser build's one face: LARNIVO_WEB_FACE_SOURCE cut down to the
# glyphs that the game and the page can show (scripts/subset-web-font reads
# them from the sources). The page draws with it, and the game's table of
# widths is made from it, so the page's text is as wide as the game measured
# it. The packaging serves it split in WOFF2 files (scripts/
# split-web-face): the page's own characters, which the menu waits for, the
# rest, which every title's start waits for, and each later title's own
# characters; about 78 KB in all instead of 2.5 MB. Both scripts read the
# sources by the rules of scripts/lib/face_sources.py.
set(LARNIVO_WEB_FACE "${CMAKE_BINARY_DIR}/fonts/larnivo-gothic.ttf")
file(GLOB _larnivo_glyph_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/titles/*/*.h ${CMAKE_SOURCE_DIR}/titles/*/*.cpp ${CMAKE_SOURCE_DIR}/titles/*/*.tsv ${CMAKE_SOURCE_DIR}/titles/*.h ${CMAKE_SOURCE_DIR}/titles/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/shared/*.h ${CMAKE_SOURCE_DIR}/shared/*.cpp
  ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.tsv)
add_custom_command(OUTPUT "${LARNIVO_WEB_FACE}"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/subset-web-font" "${LARNIVO_WEB_FACE}"
          "${LARNIVO_WEB_FACE_SOURCE}" "${CMAKE_SOURCE_DIR}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/subset-web-font" "${CMAKE_SOURCE_DIR}/scripts/lib/face_sources.py"
          "${LARNIVO_WEB_FACE_SOURCE}" ${_larnivo_glyph_sources}
  COMMENT "Cutting the web face down to the game's glyphs"
  VERBATIM)
add_custom_target(larnivo_web_face DEPENDS "${LARNIVO_WEB_FACE}")

# Node.js runs the build's tools; they see the browser build's screen size.
find_program(LARNIVO_NODE NAMES node nodejs REQUIRED DOC "Node.js, which runs the build's tools")
set(LARNIVO_NODE_TOOL_OPTIONS "SHELL:-s ENVIRONMENT=node" "SHELL:-s SINGLE_FILE=1"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_tool_screen.js")

# The table of the page's face (shared/face_metrics.h): tools/face_metrics
# reads the face with FreeType and SDL_ttf and the prompts from the titles,
# and writes it as a C++ source, compiled into larnivo_web_face_metrics,
# which the browser's programs link (engine/page_measures_web.cpp reads it).
add_executable(larnivo_face_metrics tools/face_metrics.cpp tools/fitted_prompts.cpp)
target_link_libraries(larnivo_face_metrics PRIVATE larnivo_core larnivo_web_ttf)
# NODERAWFS: the tool reads the face and writes the table on the host.
target_link_options(larnivo_face_metrics PRIVATE ${LARNIVO_NODE_TOOL_OPTIONS} "SHELL:-s NODERAWFS=1")
set_target_properties(larnivo_face_metrics PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools"
  LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/node_tool_screen.js")
set(LARNIVO_WEB_FACE_METRICS "${CMAKE_BINARY_DIR}/generated/page_face_metrics.cpp")
add_custom_command(OUTPUT "${LARNIVO_WEB_FACE_METRICS}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND "${LARNIVO_NODE}" "$<TARGET_FILE:larnivo_face_metrics>" "${LARNIVO_WEB_FACE}" "${LARNIVO_WEB_FACE_METRICS}"
  DEPENDS larnivo_face_metrics "${LARNIVO_WEB_FACE}"
  COMMENT "Measuring the page's face for the game's table of widths"
  VERBATIM)
add_library(larnivo_web_face_metrics STATIC "${LARNIVO_WEB_FACE_METRICS}")
target_include_directories(larnivo_web_face_metrics PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(larnivo_web_face_metrics PUBLIC larnivo_shared)

# The proof of the table: every text the game fits, and every piece the
# fitting measures, at every size tried, as wide by the table as by SDL_ttf
# on the site's face (tests/web/face_widths.test.js runs it).
add_executable(larnivo_face_metrics_check tools/face_metrics_check.cpp tools/fitted_prompts.cpp)
target_link_libraries(larnivo_face_metrics_check PRIVATE larnivo_core larnivo_web_face_metrics larnivo_web_ttf)
target_link_options(larnivo_face_metrics_check PRIVATE ${LARNIVO_NODE_TOOL_OPTIONS} "SHELL:-s NODERAWFS=1")
set_target_properties(larnivo_face_metrics_check PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools" LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/node_tool_screen.js")

# The tables of the titles after the first are built into the build's tools
# but not into the game, whose page downloads them when a title is first
# played (cmake/embed_text.cmake, DOWNLOADED_IN_BROWSER); the packaging puts
# them in the site, listed in downloaded_tables.txt as
# <title>:<name>=<file>.
if(TARGET larnivo_tables_built_in)
  target_link_libraries(larnivo_core INTERFACE larnivo_tables_built_in)
endif()
get_property(_larnivo_downloaded_tables GLOBAL PROPERTY LARNIVO_DOWNLOADED_TABLES)
string(REPLACE ";" "\n" _larnivo_downloaded_tables "${_larnivo_downloaded_tables}")
set(LARNIVO_DOWNLOADED_TABLES_LIST "${CMAKE_BINARY_DIR}/downloaded_tables.txt")
file(CONFIGURE OUTPUT "${LARNIVO_DOWNLOADED_TABLES_LIST}" CONTENT "${_larnivo_downloaded_tables}\n" @ONLY)
get_property(_larnivo_table_files GLOBAL PROPERTY LARNIVO_DOWNLOADED_TABLES)
list(TRANSFORM _larnivo_table_files REPLACE "^[^=]*=" "")

if(EXISTS "${LARNIVO_WEB_ENTRY}")
  add_executable(larnivo "${LARNIVO_WEB_ENTRY}" "${CMAKE_SOURCE_DIR}/engine/sdl_canvas_web.cpp")
  target_link_libraries(larnivo PRIVATE larnivo_titles larnivo_web_face_metrics)
  if(TARGET larnivo_tables_downloaded)
    target_link_libraries(larnivo PRIVATE larnivo_tables_downloaded)
  endif()
  set_target_properties(larnivo PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/module")
  # No ASYNCIFY: the entry hands each frame to emscripten_set_main_loop, and
  # ASYNCIFY would make the module about 40% larger. emmalloc, emscripten's
  # small allocator, instead of dlmalloc: the game allocates little.
  target_link_options(larnivo PRIVATE "${LARNIVO_WEB_ENVIRONMENT}" "SHELL:-s MALLOC=emmalloc"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=${LARNIVO_WEB_RUNTIME_METHODS}")

  include(cmake/page_facts.cmake)
  # The site: the module, the page's files and facts, the face and the
  # licences of the faces, with content-hashed names, icons, the service
  # worker's file list and compressed copies (scripts/package_web_site.py).
  # Written anew each build.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB_RECURSE _larnivo_web_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  add_custom_target(larnivo_site ALL
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/package_web_site.py" "${LARNIVO_WEB_SITE_DIR}"
            "${CMAKE_BINARY_DIR}/module" "${CMAKE_SOURCE_DIR}/web" "${LARNIVO_WEB_FACE}"
            "${LARNIVO_PAGE_FACTS}" "${CMAKE_SOURCE_DIR}/assets/licenses" "${LARNIVO_DOWNLOADED_TABLES_LIST}"
    DEPENDS "${CMAKE_SOURCE_DIR}/scripts/package_web_site.py" "${CMAKE_SOURCE_DIR}/scripts/split-web-face"
            ${_larnivo_web_files} "${LARNIVO_WEB_FACE}" "${LARNIVO_DOWNLOADED_TABLES_LIST}" ${_larnivo_table_files}
    COMMENT "Packaging the site into ${LARNIVO_WEB_SITE_DIR}"
    VERBATIM)
  # The facts file is made by its own target only: a file made by two
  # targets could be written by both at once.
  add_dependencies(larnivo_site larnivo_web_face larnivo_page_facts_json)
  add_dependencies(larnivo_site larnivo)
else()
  message(WARNING "engine/main_web.cpp does not exist: only the libraries and web_smoke are configured")
endif()

# --- the toolchain's smoke program -------------------------------------------
set(LARNIVO_WEB_SMOKE_FONT "${LARNIVO_WEB_NANUM_GOTHIC}" CACHE FILEPATH "Korean face of the web smoke program")
add_executable(web_smoke EXCLUDE_FROM_ALL bench/web_smoke/main.cpp)
target_link_libraries(web_smoke PRIVATE larnivo_web_ttf)
target_link_options(web_smoke PRIVATE "${LARNIVO_WEB_ENVIRONMENT}")
set_target_properties(web_smoke PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/smoke-site")
if(LARNIVO_WEB_SMOKE_FONT)
  get_filename_component(_name "${LARNIVO_WEB_SMOKE_FONT}" NAME)
  larnivo_web_pack_file(web_smoke "${LARNIVO_WEB_SMOKE_FONT}" "/fonts/${_name}")
  target_compile_definitions(web_smoke PRIVATE SMOKE_FONT_FILE="/fonts/${_name}")
endif()
add_custom_command(TARGET web_smoke POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/bench/web_smoke/index.html"
          "${CMAKE_BINARY_DIR}/smoke-site/index.html"
  VERBATIM)

# Every state a whole scripted game of each title hands to the page, for the
# browser tests to compare with their fixture (tools/web_payloads.cpp). Run
# by Node.js; the session files go into the module's own memory.
add_executable(larnivo_web_payloads tools/web_payloads.cpp)
target_link_libraries(larnivo_web_payloads PRIVATE larnivo_core larnivo_web_face_metrics larnivo_web_sdl)
target_link_options(larnivo_web_payloads PRIVATE ${LARNIVO_NODE_TOOL_OPTIONS})
set_target_properties(larnivo_web_payloads PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools"
  LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/node_tool_screen.js")

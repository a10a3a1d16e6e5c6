# The face built into the program: the last fallback of the UI font, so that
# a Font opens even on a machine without any Korean font installed.
#
# NanumGothic (SIL Open Font License 1.1) from the Debian package
# fonts-nanum, which scripts/install-deps installs. Its licence ships in
# assets/licenses/, which the build copies beside the program.
#
# With GCC or Clang for an ELF, Mach-O or MinGW target the file is pulled in
# by the assembler (.incbin), which costs no compile time; elsewhere (MSVC,
# Emscripten) a generated C++ source holds it as a string literal.
#
# Options:
#   LARNIVO_DEFAULT_FONT        path of the face file to embed
#   LARNIVO_DEFAULT_FONT_EMBED  "incbin" or "source" (default: incbin where it works)

set(LARNIVO_DEFAULT_FONT "" CACHE FILEPATH "Face file built into the program as the last font fallback")
if(NOT LARNIVO_DEFAULT_FONT)
  find_file(LARNIVO_DEFAULT_FONT_FOUND NanumGothic.ttf
    PATHS /usr/share/fonts/truetype/nanum /usr/local/share/fonts/truetype/nanum
    # A file of the build machine, also when cross-compiling.
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT LARNIVO_DEFAULT_FONT_FOUND)
    message(FATAL_ERROR
      "The built-in font NanumGothic.ttf was not found. Install the Debian package fonts-nanum "
      "(scripts/install-deps does) or set -DLARNIVO_DEFAULT_FONT=/path/to/a/hangul-face.ttf")
  endif()
  set(_larnivo_font "${LARNIVO_DEFAULT_FONT_FOUND}")
else()
  set(_larnivo_font "${LARNIVO_DEFAULT_FONT}")
endif()
file(TO_CMAKE_PATH "${_larnivo_font}" _larnivo_font)

if(NOT DEFINED LARNIVO_DEFAULT_FONT_EMBED)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT EMSCRIPTEN AND NOT MSVC)
    set(LARNIVO_DEFAULT_FONT_EMBED incbin)
  else()
    set(LARNIVO_DEFAULT_FONT_EMBED source)
  endif()
endif()

set(_larnivo_font_cpp "${CMAKE_BINARY_DIR}/generated/default_font_data.cpp")
if(LARNIVO_DEFAULT_FONT_EMBED STREQUAL "incbin")
  set(LARNIVO_FONT_FILE "${_larnivo_font}")
  configure_file("${CMAKE_CURRENT_LIST_DIR}/default_font_incbin.cpp.in" "${_larnivo_font_cpp}" @ONLY)
  # The assembler reads the face; rebuild the object when the face changes.
  set_source_files_properties("${_larnivo_font_cpp}" PROPERTIES OBJECT_DEPENDS "${_larnivo_font}")
else()
  add_custom_command(OUTPUT "${_larnivo_font_cpp}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_larnivo_font} -DOUTPUT=${_larnivo_font_cpp}
            -P "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake"
    DEPENDS "${_larnivo_font}" "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake"
    COMMENT "Embedding the default font"
    VERBATIM)
endif()

target_sources(larnivo_engine PRIVATE "${_larnivo_font_cpp}")
target_compile_definitions(larnivo_engine PRIVATE LARNIVO_HAS_DEFAULT_FONT=1)

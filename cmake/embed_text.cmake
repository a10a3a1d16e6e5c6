# A text file (a content table) built into the program as one string, so that
# the tables people review and extend stay plain files while the program needs
# nothing beside itself to ask its questions.
#
#   larnivo_embed_text(<target> <file> <header name> <symbol> [BLANK_COMMENTS])
#
# writes <build>/generated/embedded/<header name>, declaring
# `inline constexpr char larnivo::<symbol>[]` with the file's bytes, remade
# whenever the file changes, and puts that folder on <target>'s include path.
# BLANK_COMMENTS, for a table whose reader skips the lines that start with
# '#': those lines are built in empty, so that the notes for the table's
# reviewers cost the program (and the browser's download) nothing, while
# every other line keeps its number for the reader's messages.
#
# DOWNLOADED_IN_BROWSER, for a table of a title the page's player may never
# choose: in the browser build the header only declares the string, and two
# sources define it, one with the file's bytes (library
# larnivo_tables_built_in, which the build's tools link) and one empty
# (larnivo_tables_downloaded, which the game in the page links, and which
# downloads the table when the title is first played: shared/content_table.h).
# Elsewhere the option changes nothing.
#
# Run as a script (cmake -DINPUT= -DOUTPUT= -DSYMBOL= [-DBLANK_COMMENTS=ON]
# [-DSEPARATE=ON] -P embed_text.cmake) it writes one such header, and with
# SEPARATE its two sources, <header>.built_in.cpp and <header>.empty.cpp.

if(CMAKE_SCRIPT_MODE_FILE)
  set(_input "${INPUT}")
  if(BLANK_COMMENTS)
    file(READ "${INPUT}" _text)
    string(REGEX REPLACE "(^|\n)#[^\n]*" "\\1" _text "${_text}")
    set(_input "${OUTPUT}.text")
    file(WRITE "${_input}" "${_text}")
  endif()
  # Every byte as an escape: the program gets the file exactly (a raw string
  # literal would turn its CR LF line ends into LF).
  file(READ "${_input}" _hex HEX)
  if(BLANK_COMMENTS)
    file(REMOVE "${_input}")
  endif()
  string(LENGTH "${_hex}" _length)
  math(EXPR _bytes "${_length} / 2")
  string(REGEX MATCH "^(..)*00" _nul "${_hex}")
  if(_nul)
    message(FATAL_ERROR "${INPUT} holds a NUL byte and cannot be embedded as text")
  endif()
  # 24 bytes to a line of the header, each byte as \xNN.
  string(REGEX REPLACE "(................................................)" "\\1\n" _lines "${_hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" _escaped "${_lines}")
  string(REPLACE "\n" "\"\n    \"" _escaped "${_escaped}")
  get_filename_component(_name "${INPUT}" NAME)
  set(_made "// Made by the build from ${_name} (${_bytes} bytes); edit that file, not this one.\n")
  if(SEPARATE)
    file(WRITE "${OUTPUT}.built_in.cpp.new" "${_made}"
      "namespace larnivo {\n\nextern const char ${SYMBOL}[] =\n    \"${_escaped}\";\n\n}  // namespace larnivo\n")
    file(RENAME "${OUTPUT}.built_in.cpp.new" "${OUTPUT}.built_in.cpp")
    file(WRITE "${OUTPUT}.empty.cpp.new" "${_made}"
      "namespace larnivo {\n\n// Downloaded by the page instead (shared/content_table.h).\n"
      "extern const char ${SYMBOL}[] = \"\";\n\n}  // namespace larnivo\n")
    file(RENAME "${OUTPUT}.empty.cpp.new" "${OUTPUT}.empty.cpp")
    file(WRITE "${OUTPUT}.new" "${_made}"
      "#pragma once\n\nnamespace larnivo {\n\n"
      "// The table's text, or empty in a program that downloads it.\n"
      "extern const char ${SYMBOL}[];\n\n"
      "}  // namespace larnivo\n")
  else()
    file(WRITE "${OUTPUT}.new" "${_made}"
      "#pragma once\n\nnamespace larnivo {\n\n"
      "inline constexpr char ${SYMBOL}[] =\n    \"${_escaped}\";\n\n"
      "}  // namespace larnivo\n")
  endif()
  file(RENAME "${OUTPUT}.new" "${OUTPUT}")
  return()
endif()

function(larnivo_embed_text target file header symbol)
  set(_blank OFF)
  if("BLANK_COMMENTS" IN_LIST ARGN)
    set(_blank ON)
  endif()
  set(_separate OFF)
  if("DOWNLOADED_IN_BROWSER" IN_LIST ARGN AND EMSCRIPTEN)
    set(_separate ON)
  endif()
  if(NOT IS_ABSOLUTE "${file}")
    set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endif()
  set(_dir "${CMAKE_BINARY_DIR}/generated/embedded")
  set(_out "${_dir}/${header}")
  file(MAKE_DIRECTORY "${_dir}")
  set(_outputs "${_out}")
  if(_separate)
    list(APPEND _outputs "${_out}.built_in.cpp" "${_out}.empty.cpp")
  endif()
  add_custom_command(OUTPUT ${_outputs}
    COMMAND ${CMAKE_COMMAND} "-DINPUT=${file}" "-DOUTPUT=${_out}" "-DSYMBOL=${symbol}" "-DBLANK_COMMENTS=${_blank}"
            "-DSEPARATE=${_separate}" -P "${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake"
    DEPENDS "${file}" "${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake"
    COMMENT "Embedding ${header} from ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${_out}")
  target_include_directories(${target} PUBLIC "${_dir}")
  if(_separate)
    foreach(_kind built_in downloaded)
      if(NOT TARGET larnivo_tables_${_kind})
        add_library(larnivo_tables_${_kind} STATIC)
      endif()
    endforeach()
    target_sources(larnivo_tables_built_in PRIVATE "${_out}.built_in.cpp")
    target_sources(larnivo_tables_downloaded PRIVATE "${_out}.empty.cpp")
    # The file the page downloads, listed for the packaging as
    # <title>:<name the game reads it by>=<file> (synonym_items_tsv.h is
    # read as synonym_items.tsv).
    string(REGEX REPLACE "^larnivo_title_" "" _title "${target}")
    string(REGEX REPLACE "_tsv\\.h$" ".tsv" _file_name "${header}")
    set_property(GLOBAL APPEND PROPERTY LARNIVO_DOWNLOADED_TABLES "${_title}:${_file_name}=${file}")
  endif()
endfunction()

# The layers' rule, checked on every build: shared/ includes only shared/,
# engine/ only engine/ and shared/; a title's folder titles/<id>/ its own
# folder, engine/ and shared/, never another title's. A library's include
# paths already keep "game.h" and <antonym/game.h> out of the engine's reach,
# but a relative "../titles/antonym/game.h" would still compile by its path, so
# every #include line of a layer's files is resolved here the way the
# compiler would (beside the including file, then on the layer's include
# paths) and the build stops when one lands in a folder the layer may not use.
#
# Run as a script (cmake/layers.cmake adds one step per library):
#   cmake -DLAYER=engine -DSOURCE_DIR=<repo> -DALLOWED="engine;shared"
#         -DFORBIDDEN="titles" -DSTAMP=<file> -P cmake/check_layers.cmake
# A folder in FORBIDDEN stands for the files below it; a LAYER may be a
# folder below the root (titles/antonym).

foreach(_var LAYER SOURCE_DIR ALLOWED FORBIDDEN STAMP)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "check_layers.cmake needs -D${_var}=...")
  endif()
endforeach()

file(REMOVE "${STAMP}")
file(GLOB _files "${SOURCE_DIR}/${LAYER}/*.h" "${SOURCE_DIR}/${LAYER}/*.cpp" "${SOURCE_DIR}/${LAYER}/*.hpp"
  "${SOURCE_DIR}/${LAYER}/*.inc")
set(_problems "")
foreach(_file ${_files})
  get_filename_component(_dir "${_file}" DIRECTORY)
  file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line ${_lines})
    if(NOT _line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(_included "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(_spelt "<${_included}>")
    else()
      set(_spelt "\"${_included}\"")
    endif()
    # Where the compiler could find it: beside the file, on the layer's own
    # include paths (its folder and the folders below it in the order), and
    # from the repository's root, which a library must not expose.
    set(_candidates "${_dir}/${_included}" "${SOURCE_DIR}/${_included}")
    foreach(_allowed ${ALLOWED})
      list(APPEND _candidates "${SOURCE_DIR}/${_allowed}/${_included}")
    endforeach()
    set(_reached "")
    foreach(_candidate ${_candidates})
      get_filename_component(_resolved "${_candidate}" ABSOLUTE)
      if(_reached OR NOT EXISTS "${_resolved}")
        continue()
      endif()
      file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_resolved}")
      foreach(_forbidden ${FORBIDDEN})
        if(_rel MATCHES "^${_forbidden}/")
          set(_reached "${_rel}")
        endif()
      endforeach()
    endforeach()
    if(_reached)
      file(RELATIVE_PATH _from "${SOURCE_DIR}" "${_file}")
      string(APPEND _problems "\n  ${_from}: #include ${_spelt} reaches ${_reached}")
    endif()
  endforeach()
endforeach()

if(_problems)
  string(REPLACE ";" "/, " _allowed_text "${ALLOWED}")
  message(FATAL_ERROR "Layer rule broken: files of ${LAYER}/ may include only ${_allowed_text}/ and "
    "system headers (see ARCHITECTURE.md, Layers):${_problems}")
endif()
file(WRITE "${STAMP}" "${LAYER}: includes checked\n")

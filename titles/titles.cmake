# The titles the program offers, in the order the player sees them. Each id
# names a folder titles/<id>/ whose title.cmake defines its library
# (larnivo_title_<id>, through larnivo_add_title below) and whose C++ defines
# larnivo::<id>::title_descriptor(). Adding a title = its folder and its id here.
set(LARNIVO_TITLES antonym synonym proverb)

# larnivo_add_title(<id>): the library of titles/<id>/: its sources for this
# build, its folder as its only include path, the engine below it, and the
# layer check: a title may include its own folder, engine/ and shared/, never
# another title's folder.
function(larnivo_add_title id)
  set(_folder "titles/${id}")
  larnivo_layer_sources(_sources "${_folder}" ${_larnivo_platforms})
  add_library(larnivo_title_${id} STATIC ${_sources})
  target_include_directories(larnivo_title_${id} PUBLIC "${CMAKE_SOURCE_DIR}/${_folder}")
  target_link_libraries(larnivo_title_${id} PUBLIC larnivo_engine)
  file(GLOB _others LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/titles/*")
  set(_forbidden "")
  foreach(_other ${_others})
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${_other}" AND NOT _other STREQUAL _folder)
      list(APPEND _forbidden "${_other}")
    endif()
  endforeach()
  larnivo_layer_check(larnivo_title_${id} "${_folder}" ALLOWED "${_folder}" engine shared
                      FORBIDDEN ${_forbidden})
endfunction()

set(_larnivo_title_libraries "")
set(_larnivo_title_list "")
foreach(_id ${LARNIVO_TITLES})
  include("${CMAKE_SOURCE_DIR}/titles/${_id}/title.cmake")
  list(APPEND _larnivo_title_libraries larnivo_title_${_id})
  string(APPEND _larnivo_title_list "LARNIVO_TITLE(${_id})\n")
endforeach()

# The list as C++ (titles/titles.cpp reads it): one LARNIVO_TITLE(<id>) line
# per title, in order. Written only when it changes.
set(_larnivo_title_list_file "${CMAKE_BINARY_DIR}/generated/title_list.inc")
file(WRITE "${_larnivo_title_list_file}.new" "${_larnivo_title_list}")
configure_file("${_larnivo_title_list_file}.new" "${_larnivo_title_list_file}" COPYONLY)

add_library(larnivo_titles STATIC "${CMAKE_SOURCE_DIR}/titles/titles.cpp")
target_include_directories(larnivo_titles PRIVATE "${CMAKE_BINARY_DIR}/generated")
target_link_libraries(larnivo_titles PUBLIC ${_larnivo_title_libraries})

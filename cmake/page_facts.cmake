# The facts the browser page shares with the game (session file, columns,
# language, press-bounce time, screen size, palette, texts), dumped from the
# title's own tables by tools/page_facts.cpp into <build>/page_facts.json at
# build time. scripts/package_web_site.py turns it into the page's facts
# module and style sheet; the real-window tests read the session file's form
# from the desktop build's copy. In the browser build the tool is built with
# the module's toolchain and run by Node.js.
add_executable(larnivo_page_facts tools/page_facts.cpp)
target_link_libraries(larnivo_page_facts PRIVATE larnivo_core)
# The program's one version number (project() in CMakeLists.txt), which the
# site's service worker names its version after.
target_compile_definitions(larnivo_page_facts PRIVATE LARNIVO_VERSION="${PROJECT_VERSION}")
set_target_properties(larnivo_page_facts PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
set(LARNIVO_PAGE_FACTS "${CMAKE_BINARY_DIR}/page_facts.json")
if(EMSCRIPTEN)
  find_program(LARNIVO_NODE NAMES node nodejs REQUIRED DOC "Node.js, which runs the page-facts tool")
  # One file: Node.js 18 and later would fetch() a separate .wasm by its
  # path and fail.
  target_link_options(larnivo_page_facts PRIVATE "SHELL:-s ENVIRONMENT=node" "SHELL:-s SINGLE_FILE=1")
  set_target_properties(larnivo_page_facts PROPERTIES SUFFIX ".js")
  set(_larnivo_run_facts "${LARNIVO_NODE}" "$<TARGET_FILE:larnivo_page_facts>")
else()
  set(_larnivo_run_facts "$<TARGET_FILE:larnivo_page_facts>")
endif()
# Written beside and renamed into place, so a failed run leaves no half file.
add_custom_command(OUTPUT "${LARNIVO_PAGE_FACTS}"
  COMMAND sh -c "\"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"" "${LARNIVO_PAGE_FACTS}"
          ${_larnivo_run_facts}
  DEPENDS larnivo_page_facts
  COMMENT "Writing the page's facts"
  VERBATIM)
add_custom_target(larnivo_page_facts_json ALL DEPENDS "${LARNIVO_PAGE_FACTS}")

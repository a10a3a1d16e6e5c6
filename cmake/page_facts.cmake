# The facts the browser page shares with the game (session file, columns,
# language, press-bounce time, screen size, palette, texts), dumped from the
# title's own tables by tools/page_facts.cpp into <build>/page_facts.json at
# build time. The tool is built with the module's toolchain and run by
# Node.js; scripts/package_web_site.py turns its output into the page's facts
# module and style sheet. Included by cmake/web.cmake.
find_program(LARNIVO_NODE NAMES node nodejs REQUIRED DOC "Node.js, which runs the page-facts tool")
add_executable(larnivo_page_facts tools/page_facts.cpp)
target_link_libraries(larnivo_page_facts PRIVATE larnivo_core)
# One file: Node.js 18 and later would fetch() a separate .wasm by its path
# and fail.
target_link_options(larnivo_page_facts PRIVATE "SHELL:-s ENVIRONMENT=node" "SHELL:-s SINGLE_FILE=1")
set_target_properties(larnivo_page_facts PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
set(LARNIVO_PAGE_FACTS "${CMAKE_BINARY_DIR}/page_facts.json")
# Written beside and renamed into place, so a failed run leaves no half file.
add_custom_command(OUTPUT "${LARNIVO_PAGE_FACTS}"
  COMMAND sh -c "\"$1\" \"$2\" > \"$3.tmp\" && mv \"$3.tmp\" \"$3\"" sh
          "${LARNIVO_NODE}" "$<TARGET_FILE:larnivo_page_facts>" "${LARNIVO_PAGE_FACTS}"
  DEPENDS larnivo_page_facts
  COMMENT "Writing the page's facts"
  VERBATIM)
add_custom_target(larnivo_page_facts_json DEPENDS "${LARNIVO_PAGE_FACTS}")

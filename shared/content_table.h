// The text of a title's content table. A program has it built in; the game
// in the page is built without the tables of the titles a player may never
// choose, and the page downloads a title's tables before it first plays
// that title, writing each into DOWNLOADED_TABLES_DIR under its name.
#pragma once

#include <string>

namespace larnivo {

// Where the page writes the tables it downloads.
inline constexpr char DOWNLOADED_TABLES_DIR[] = "/content";

// `built_in` when it holds the table; else the file `name` in `dir`, where
// the page wrote it. Throws std::runtime_error when there is neither.
std::string content_table(const char* built_in, const std::string& name,
                          const std::string& dir = DOWNLOADED_TABLES_DIR);

}  // namespace larnivo

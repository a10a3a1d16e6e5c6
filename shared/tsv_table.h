// Tables of text kept as tab-separated lines: the content tables of the
// titles, which people review and extend in a plain text editor.
//
// A line starting with '#' is a comment and an empty line is nothing; the
// first other line names the columns and every line after it is one row with
// exactly as many fields, separated by tabs. Spaces around a field are not
// part of it, a line may end in CR LF, and a byte-order mark at the start is
// skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace larnivo {

struct TsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> line_numbers;  // the 1-based line of each row in the text

    // The position of the column named `name`; std::runtime_error when there
    // is none.
    std::size_t column(std::string_view name) const;
};

// Reads a table. Throws std::runtime_error naming the line when a row has
// another number of fields than the header, or when there is no header.
TsvTable parse_tsv(std::string_view text);

// The items of a field holding a list ("넓다, 높다,길다"): split at `separator`,
// spaces around each item removed, empty items left out.
std::vector<std::string> split_list(std::string_view field, char separator = ',');

}  // namespace larnivo

/*
 * Turns tab-separated text into a header and rows of owned strings. parse_tsv cuts the text into
 * lines, leaves out comments and blank ones, and passes the rest through split_fields, which trims
 * each field. The first line kept fixes the field count that later rows must match. Callers then
 * find a field's index with column() and may cut a field further with split_list.
 */
#include "tsv_table.h"

#include <stdexcept>

namespace larnivo {

namespace {

std::string_view trim(std::string_view s) {
    const auto is_space = [](char c) { return c == ' ' || c == '\r' || c == '\t'; };
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Gives one field more than there are tabs, empty ones included, so positions stay in step with
// the header: "a\t\tb" is "a", "" and "b".
std::vector<std::string> split_fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
        fields.emplace_back(trim(field));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace

// The match is exact, and the first of two equal names wins.
std::size_t TsvTable::column(std::string_view name) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return i;
    }
    throw std::runtime_error("the table has no column named " + std::string(name));
}

TsvTable parse_tsv(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

    TsvTable table;
    bool have_header = false;
    int line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Comments and blank lines are counted too, so the number in an error is the one a text
        // editor shows.
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line of only tabs and spaces counts as blank, not as a row of empty fields. '#' must
        // be the very first character: " #x" is data.
        if (trim(line).empty() || line.front() == '#') continue;

        std::vector<std::string> fields = split_fields(line);
        if (!have_header) {
            table.header = std::move(fields);
            have_header = true;
            continue;
        }
        if (fields.size() != table.header.size()) {
            throw std::runtime_error("line " + std::to_string(line_number) + ": " +
                                     std::to_string(fields.size()) + " fields where the header names " +
                                     std::to_string(table.header.size()));
        }
        table.rows.push_back(std::move(fields));
        // Pushed together with the row, so that line_numbers[i] belongs to rows[i].
        table.line_numbers.push_back(line_number);
    }
    if (!have_header) throw std::runtime_error("the table has no header line");
    return table;
}

std::vector<std::string> split_list(std::string_view field, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // `start` may equal the size, as after the separator in "a,"; the last item is then empty and
    // is dropped.
    while (start <= field.size()) {
        const std::size_t end = field.find(separator, start);
        const std::string_view item = trim(field.substr(start, end == std::string_view::npos ? field.npos : end - start));
        if (!item.empty()) items.emplace_back(item);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

}  // namespace larnivo

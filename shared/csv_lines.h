// The small files of one record a line (players.csv, the merged records),
// read line by line: a name never holds a line break, so in players.csv a
// quoted field that would run over a line end is damage, and that line alone
// is lost (the merged file's reader joins the few lines a copied session
// field may run over). Fields are read as RFC 4180 says (quoted when they
// hold a comma, a quote or a line break, a quote inside doubled).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace larnivo {

struct CsvLine {
    std::string_view text;    // without its line end
    bool terminated = false;  // ended by LF, CR LF or CR, not by the end of the text
    bool crlf = false;        // that end was CR LF
};

// The lines of `text` (a UTF-8 byte-order mark at the start is dropped),
// empty lines included. Views into `text`.
std::vector<CsvLine> csv_lines(std::string_view text);

// The fields of one line; false when the line is not a well-formed record
// (a quote never closed, text after a closing quote, a quote inside an
// unquoted field). `fields` is replaced.
bool split_csv_line(std::string_view line, std::vector<std::string>& fields);

}  // namespace larnivo

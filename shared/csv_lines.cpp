// One record a line: the lines, and the fields of a line.
#include "csv_lines.h"

namespace larnivo {

std::vector<CsvLine> csv_lines(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvLine> lines;
    std::size_t pos = 0;
    // A line end closes a line and opens none, so "a\n" gives one line, while "a\r\n\nb" gives
    // three: a, an empty one and b.
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        CsvLine line;
        if (end == std::string_view::npos) {
            line.text = text.substr(pos);
            pos = text.size();
        } else {
            line.text = text.substr(pos, end - pos);
            line.terminated = true;
            pos = end + 1;
            // CR LF is taken as one end; otherwise its LF would add an empty line.
            if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
                line.crlf = true;
                ++pos;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool split_csv_line(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t pos = 0;
    const std::size_t n = line.size();
    // Each turn reads one field starting at `pos`, so an empty line still gives one empty field.
    for (;;) {
        std::string& field = fields.emplace_back();
        if (pos < n && line[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < n) {
                const char c = line[pos];
                if (c == '"') {
                    // A doubled quote stands for one, so "a""b" reads as a"b; a single quote
                    // closes the field.
                    if (pos + 1 < n && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                field += c;
                ++pos;
            }
            if (!closed) return false;
            if (pos < n && line[pos] != ',') return false;
        } else {
            const std::size_t begin = pos;
            while (pos < n && line[pos] != ',') {
                if (line[pos] == '"') return false;
                ++pos;
            }
            field.assign(line.substr(begin, pos - begin));
        }
        // The field ended at a comma or at the line's end. After a trailing comma `pos` equals
        // `n`, and the next turn adds the empty last field: a, gives two fields.
        if (pos < n) {  // a comma: another field follows
            ++pos;
            continue;
        }
        return true;
    }
}

}  // namespace larnivo

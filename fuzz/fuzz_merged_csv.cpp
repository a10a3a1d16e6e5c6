// libFuzzer target: the merged file of everyone's records read from any
// bytes (a file the care worker opens again, maybe after a spreadsheet).
// Every row read has a player and the twelve session columns; there are no
// more rows and damaged lines than lines; and the rows written again are
// strict CSV after the byte-order mark, and read back as the same rows with
// nothing damaged.
//
// Seeds: fuzz/corpus/fuzz_merged_csv: the overview fixture's merged file,
// one with quoted names and fields, one with a quoted line break and a
// stray quote, one damaged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shared/players_overview.h"
#include "shared/session_row.h"

using namespace larnivo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedMerged got = parse_merged_csv(text);

    std::size_t line_ends = 0;
    for (char c : text) line_ends += (c == '\n' || c == '\r');
    FUZZ_CHECK(got.damaged_lines >= 0, "a negative count of damaged lines");
    FUZZ_CHECK(got.rows.size() + static_cast<std::size_t>(got.damaged_lines) <= line_ends + 1,
               "more rows and damaged lines than lines");
    for (const MergedRow& row : got.rows) {
        FUZZ_CHECK(!row.player.empty(), "a row without a player");
        FUZZ_CHECK(row.fields.size() == session_columns().size(), "a row without the twelve columns");
    }

    const std::string written = format_merged_csv(got.rows);
    FUZZ_CHECK(written.rfind("\xEF\xBB\xBF", 0) == 0, "the file written has no byte-order mark");
    std::vector<std::vector<std::string>> records;
    FUZZ_CHECK(fuzz::read_csv(written.substr(3), records), "the file written is not strict CSV");
    FUZZ_CHECK(records.size() == got.rows.size() + 1, "the file written has another number of records");
    const ParsedMerged again = parse_merged_csv(written);
    FUZZ_CHECK(again.damaged_lines == 0, "the file written reads back damaged");
    FUZZ_CHECK(again.rows.size() == got.rows.size(), "the file written reads back as other rows");
    for (std::size_t i = 0; i < got.rows.size(); ++i) {
        FUZZ_CHECK(again.rows[i].player == got.rows[i].player, "a player read back as another");
        FUZZ_CHECK(again.rows[i].fields == got.rows[i].fields, "a row read back as another");
    }
    return 0;
}

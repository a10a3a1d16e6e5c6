// libFuzzer target: the session file reader on any bytes. It must neither
// crash nor misbehave under the address and undefined-behaviour checks, and
// what it gives back must be consistent: every row of the asked game, and
// as many rows and skipped rows as there can be records in the text.
//
// Seeds: fuzz/corpus/fuzz_session_file_reader, the fixture files of the
// reader's own table of cases.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/session_file_reader.h"

using namespace larnivo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SessionFileContents got = parse_session_text(text, "mirdal_59_antonym");
    std::size_t line_ends = 0;
    for (char c : text) line_ends += (c == '\n' || c == '\r');
    if (got.rows.size() + static_cast<std::size_t>(got.skipped) > line_ends + 1) std::abort();
    if (got.other_games < 0 || got.other_games > got.skipped) std::abort();
    for (const SessionRecord& row : got.rows) {
        if (row.game != "mirdal_59_antonym" || row.status.empty()) std::abort();
        if (row.correct < 0 || row.wrong < 0 || row.score < 0) std::abort();
    }
    return 0;
}

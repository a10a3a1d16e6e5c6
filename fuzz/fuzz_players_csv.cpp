// libFuzzer target: the list of players (players.csv) read from any bytes.
// Whatever the file held, what is read must be a list the game could have
// written: ids of eight letters and digits, each once; names of 1 to 12
// characters of well-formed UTF-8 without spaces at their ends; no more
// players and damaged lines than the text has lines. And the list written
// back must be read as the same list, with nothing damaged, in the strict
// CSV form (every record ended by CR LF).
//
// Seeds: fuzz/corpus/fuzz_players_csv: a list as the game writes it, one
// with awkward names, one damaged in every way the tests know.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shared/players.h"

using namespace larnivo;

namespace {

std::size_t code_points(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedPlayers got = parse_players_csv(text);

    std::size_t line_ends = 0;
    for (char c : text) line_ends += (c == '\n' || c == '\r');
    FUZZ_CHECK(got.damaged_lines >= 0, "a negative count of damaged lines");
    FUZZ_CHECK(got.players.size() + static_cast<std::size_t>(got.damaged_lines) <= line_ends + 1,
               "more players and damaged lines than lines");

    std::set<std::string> ids;
    for (const Player& p : got.players) {
        FUZZ_CHECK(p.id.size() == static_cast<std::size_t>(PLAYER_ID_LENGTH), "an id of another length");
        for (char c : p.id) FUZZ_CHECK((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'), "a letter not in ids");
        FUZZ_CHECK(ids.insert(p.id).second, "an id given twice");
        FUZZ_CHECK(fuzz::is_valid_utf8(p.name), "a name that is not UTF-8");
        FUZZ_CHECK(!p.name.empty() && code_points(p.name) <= static_cast<std::size_t>(PLAYER_NAME_MAX),
                   "a name of the wrong length");
        FUZZ_CHECK(tidy_player_name(p.name) == p.name, "a name with spaces at its ends");
        for (unsigned char c : p.name) FUZZ_CHECK(c >= 0x20 && c != 0x7F, "a control character in a name");
    }

    const std::string written = format_players_csv(got.players);
    std::vector<std::vector<std::string>> records;
    FUZZ_CHECK(fuzz::read_csv(written, records), "the list written is not strict CSV");
    FUZZ_CHECK(records.size() == got.players.size() + 1, "the list written has another number of records");
    const ParsedPlayers again = parse_players_csv(written);
    FUZZ_CHECK(again.damaged_lines == 0, "the list written reads back damaged");
    FUZZ_CHECK(again.players == got.players, "the list written reads back as another list");
    return 0;
}

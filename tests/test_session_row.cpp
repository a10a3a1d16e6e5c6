// The session file's form: RFC 4180 fields, the header and one row.
#include "shared/session_row.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

using namespace larnivo;

namespace {

TEST(SessionRow, CsvFieldQuotesOnlyWhenNeeded) {
    // A comma, a quote, a CR or an LF each force quoting, and a quote inside is doubled, so a lone
    // quote becomes four characters. Spaces, non-ASCII bytes and an empty text do not.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"\xEC\x95\x88\xEB\x85\x95 ko", "\xEC\x95\x88\xEB\x85\x95 ko"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"lf\nhere", "\"lf\nhere\""},
        {"crlf\r\n", "\"crlf\r\n\""},
    };
    for (const auto& c : cases) EXPECT_EQ(csv_field(c.first), c.second) << c.first;
    // An empty last field still gets its comma before it, and the record ends in CR LF.
    EXPECT_EQ(csv_record({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(SessionRow, HeaderAndRowInTheColumnsOrder) {
    EXPECT_EQ(session_header(),
              "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
              "wrong_actions,hints_used,restarts,score\r\n");
    SessionRow row;
    row.game = "mirdal_59_antonym";
    row.status = "completed";
    row.started_at = "2025-03-14T09:30:05";
    row.ended_at = "2025-03-14T09:41:47";
    row.duration_seconds = 702;
    row.language = "ko";
    // Levels, hints and restarts get different values, so swapping any two of those columns
    // changes the expected text.
    row.levels_cleared = 1;
    row.correct_actions = 104;
    row.wrong_actions = 16;
    row.hints_used = 2;
    row.restarts = 3;
    row.score = 104;
    EXPECT_EQ(session_record(row),
              "mirdal_59_antonym,completed,2025-03-14T09:30:05,2025-03-14T09:41:47,702,ko,1,104,16,2,3,104\r\n");

    row.status = "paused, by \"user\"";
    // The smallest 64-bit value has no positive counterpart, so code that wrote a minus sign and
    // then negated the number would overflow. Negative values are written as they are, not raised
    // to zero.
    row.duration_seconds = LLONG_MIN;
    row.score = -5;
    EXPECT_EQ(session_record(row), "mirdal_59_antonym,\"paused, by \"\"user\"\"\",2025-03-14T09:30:05,"
                                   "2025-03-14T09:41:47,-9223372036854775808,ko,1,104,16,2,3,-5\r\n");
}

TEST(SessionRow, FileNameFollowsTheGameKey) {
    EXPECT_EQ(session_file_name("mirdal_59_antonym"), "mirdal_59_antonym_sessions.csv");
    EXPECT_EQ(session_file_name("choice_game"), "choice_game_sessions.csv");
}

}  // namespace

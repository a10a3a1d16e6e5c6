// The session file's row: whatever the texts and numbers, the record reads
// back under a strict RFC 4180 reader as exactly one record of the twelve
// values, ended by CR LF, quoted only where a field needs it.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "shared/session_row.h"

using namespace larnivo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    SessionRow row;
    // The numbers passed are upper limits: a text may be empty, and may hold commas, quotes, line
    // breaks or NUL bytes.
    row.game = in.ConsumeRandomLengthString(64);
    row.status = in.ConsumeRandomLengthString(64);
    row.started_at = in.ConsumeRandomLengthString(32);
    row.ended_at = in.ConsumeRandomLengthString(32);
    row.duration_seconds = in.ConsumeIntegral<std::int64_t>();
    row.language = in.ConsumeRandomLengthString(16);
    row.levels_cleared = in.ConsumeIntegral<std::int64_t>();
    row.correct_actions = in.ConsumeIntegral<std::int64_t>();
    row.wrong_actions = in.ConsumeIntegral<std::int64_t>();
    row.hints_used = in.ConsumeIntegral<std::int64_t>();
    row.restarts = in.ConsumeIntegral<std::int64_t>();
    row.score = in.ConsumeIntegral<std::int64_t>();

    const std::string record = session_record(row);
    // The size test comes first because size() - 2 would wrap round on a shorter record, and
    // compare would then throw.
    FUZZ_CHECK(record.size() >= 2 && record.compare(record.size() - 2, 2, "\r\n") == 0, "record ends with CR LF");
    std::vector<std::vector<std::string>> records;
    FUZZ_CHECK(fuzz::read_csv(record, records), "record reads back strictly");
    FUZZ_CHECK(records.size() == 1, "one record, however many line breaks its fields hold");
    // The order must be that of the record's columns, with the language between the duration and
    // the counters.
    const std::vector<std::string> expected = {
        row.game, row.status, row.started_at, row.ended_at, std::to_string(row.duration_seconds), row.language,
        std::to_string(row.levels_cleared), std::to_string(row.correct_actions), std::to_string(row.wrong_actions),
        std::to_string(row.hints_used), std::to_string(row.restarts), std::to_string(row.score)};
    FUZZ_CHECK(records[0] == expected, "fields read back as written");

    // Quoted exactly when needed.
    for (const std::string& value : expected) {
        // A value that itself starts with a quote needs quoting anyway, so a leading quote in the
        // output always means a quoted field. For example a,b must come out quoted and ab must
        // not; an empty value stays empty, which the test on field guards before reading its first
        // character.
        const std::string field = csv_field(value);
        const bool needs = value.find_first_of(",\"\r\n") != std::string::npos;
        FUZZ_CHECK(needs == (!field.empty() && field[0] == '"'), "quoted only when the field needs it");
    }

    std::vector<std::vector<std::string>> header;
    // The size is tested before header[0] is read, so a header that gives no record fails the
    // check instead of reading past the vector.
    FUZZ_CHECK(fuzz::read_csv(session_header(), header) && header.size() == 1 && header[0] == session_columns(),
               "header reads back as the column names");
    return 0;
}

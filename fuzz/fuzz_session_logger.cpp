// The session logger driven by any sequence of calls and clock readings:
// the file then holds the header and exactly one row per session finished
// while open, each a whole record (strict RFC 4180, CR LF) whose values are
// those of a simple model of the logger: counters added and set in 64 bits,
// the duration in whole seconds cut toward zero, computed in 128 bits.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz_check.h"
#include "shared/local_clock.h"
#include "shared/session_row.h"
#include "shared/shared_session_logger.h"

using namespace larnivo;

namespace fs = std::filesystem;

namespace {

// Game name of every session here: it gives the log file its name and fills the first column of
// each expected row.
const char* const kKey = "fuzz_game";

// One directory for the whole run, emptied before every input.
const fs::path& log_dir() {
    // The initialiser runs once per process, so later inputs reuse the same directory. mkdtemp
    // writes the chosen name over the X's, which is why it gets the string's own mutable buffer.
    static const fs::path dir = [] {
        std::string templ = (fs::temp_directory_path() / "larnivo-fuzz-XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        return fs::path(templ);
    }();
    return dir;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What the logger should hold between calls. The counters are indexed by the numeric value of
// SessionCounter, and a row later lists them in that order.
struct Model {
    bool active = false;
    LocalMicros started = 0;
    std::array<std::int64_t, kSessionCounterCount> counters{};
    std::string language;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::error_code ec;
    // Removing the directory means a log file seen at the end came from this input. With the error
    // code overload, a directory that isn't there does not throw.
    fs::remove_all(log_dir() / "logs", ec);
    const fs::path file = log_dir() / "logs" / session_file_name(kKey);

    LocalMicros now = 0;
    // The clock lambda reads `now` by reference, so a case that needs a new time must set it
    // before calling the logger.
    SessionLogger log(kKey, (log_dir() / "logs").string(), (log_dir() / "fallback").string(), [&] { return now; });
    Model model;
    std::vector<std::vector<std::string>> expected;

    while (in.remaining_bytes() > 0) {
        // Values 4 and 5 both reach the default case, so finish is drawn twice as often as any
        // other call.
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
            case 0: {
                now = in.ConsumeIntegral<std::int64_t>();
                model.language = in.ConsumeRandomLengthString(8);
                log.start(model.language);
                // A start while a session is open replaces it in the model without adding an
                // expected row, so the logger must drop the unfinished one.
                model.active = true;
                model.started = now;
                model.counters.fill(0);
                break;
            }
            case 1: {
                const auto c = static_cast<SessionCounter>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(kSessionCounterCount) - 1));
                const int amount = in.ConsumeIntegral<int>();
                log.increment(c, amount);
                if (model.active) model.counters[static_cast<std::size_t>(c)] += amount;
                break;
            }
            case 2: {
                const auto c = static_cast<SessionCounter>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(kSessionCounterCount) - 1));
                const int value = in.ConsumeIntegral<int>();
                log.set_metric(c, value);
                if (model.active) model.counters[static_cast<std::size_t>(c)] = value;
                break;
            }
            case 3: {
                // The random key can itself spell "language", which is just eight characters long,
                // so the model tests the key and not which branch made it.
                const std::string key = in.ConsumeBool() ? "language" : in.ConsumeRandomLengthString(8);
                const std::string value = in.ConsumeRandomLengthString(8);
                log.set_metadata(key, value);
                if (model.active && key == "language") model.language = value;
                break;
            }
            default: {
                now = in.ConsumeIntegral<std::int64_t>();
                const std::string status = in.ConsumeRandomLengthString(16);
                log.finish(status);
                // A finish with no open session must leave no row; this break leaves the switch,
                // and the check below it still runs.
                if (!model.active) break;
                // Two 64-bit readings can lie further apart than 64 bits hold, hence the wider
                // type. A difference of -1500000 microseconds gives -1 second, not -2.
                const __int128 diff = static_cast<__int128>(now) - model.started;
                const auto seconds = static_cast<std::int64_t>(diff / 1000000);  // cut toward zero
                std::vector<std::string> row = {kKey,
                                                status,
                                                format_local_seconds(model.started),
                                                format_local_seconds(now),
                                                std::to_string(seconds),
                                                model.language};
                for (std::int64_t c : model.counters) row.push_back(std::to_string(c));
                expected.push_back(row);
                model.active = false;
                // The logger was also given a fallback directory, so a row written there would
                // fail here.
                FUZZ_CHECK(log.last_written_path() == file.string(), "the row went to the log file");
                break;
            }
        }
        FUZZ_CHECK(log.active() == model.active, "open exactly while the model is");
    }

    if (expected.empty()) {
        FUZZ_CHECK(!fs::exists(file), "no finished session, no file");
        return 0;
    }
    std::vector<std::vector<std::string>> records;
    FUZZ_CHECK(fuzz::read_csv(read_file(file), records), "file reads back strictly, every record whole");
    FUZZ_CHECK(!records.empty() && records[0] == session_columns(), "the header comes first, once");
    // Only the first record is taken off, so a header written a second time would stay and break
    // the comparison with the expected rows.
    records.erase(records.begin());
    FUZZ_CHECK(records == expected, "one row per finished session, with the model's values");
    return 0;
}

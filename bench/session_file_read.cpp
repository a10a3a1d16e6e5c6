// Time to open the records view from a large session file: reading 10,000
// rows (about twenty years of daily play) and working out the view's figures,
// beside the 16.7 ms that one frame has at 60 frames per second.
//
// Usage: session_file_read [ROWS] [RUNS]     (`make bench-records`)
// Writes the rows to a temporary file as SessionLogger writes them, reads it
// RUNS times and prints the fastest and the median run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/records_model.h"
#include "shared/session_file_reader.h"
#include "shared/shared_session_logger.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
// Written into each generated row and also passed to read_session_file, so both sides have to use
// this one constant.
const char* kKey = "mirdal_59_antonym";

struct Timing {
    double fastest = 0;
    double median = 0;
};

// Calls run one or more times, taking a steady_clock reading on each side of it, and derives both
// figures from the sorted times. runs must be at least 1, since front() of an empty vector is
// undefined; main clamps it.
template <typename F>
Timing measure(int runs, F&& run) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // With the default 21 runs this is index 10, the true middle; an even count takes the upper of
    // the two middle times.
    return {ms.front(), ms[ms.size() / 2]};
}

// The percentage is taken from the median, not the fastest run: a median of 8 ms prints as 48.0%
// of a frame.
void report(const char* what, const Timing& t) {
    std::printf("%-34s fastest %7.3f ms  median %7.3f ms  = %5.1f%% of a %.1f ms frame\n", what, t.fastest,
                t.median, 100.0 * t.median / kFrameMs, kFrameMs);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which the clamp turns into 1.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    // The clock's tick count in the name keeps separate runs from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("larnivo-bench-sessions-" + std::to_string(std::chrono::steady_clock::now()
                                                                      .time_since_epoch()
                                                                      .count()) +
                       ".csv");
    {
        std::string text = csv_record(SessionLogger::columns());
        LocalMicros start = 0;
        parse_local_time("2006-01-02T09:00:00", start);
        for (int i = 0; i < rows; ++i) {
            // One game a day. The cast comes before the multiplication because i * 86400 would
            // overflow a 32-bit int from i = 24856.
            const LocalMicros s = start + static_cast<LocalMicros>(i) * 86400 * 1000000LL;
            // Varies over 60 to 120, and wrong over 0 to 16: row 100 gets 99 right and 15 wrong.
            const int right = 60 + i % 61;
            const int wrong = i % 17;
            // Rows 0, 5, 10 and so on are "stopped". The end lies 702 seconds after the start,
            // agreeing with the duration field.
            text += csv_record({kKey, i % 5 ? "completed" : "stopped", format_local_seconds(s),
                                format_local_seconds(s + 702 * 1000000LL), "702", "ko", "0",
                                std::to_string(right), std::to_string(wrong), "0", "0", std::to_string(right)});
        }
        // The stream closes at the end of this block, which flushes the rows before the first
        // timed read.
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "session_file_read: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%d rows, %.0f KB, %d runs\n", rows, text.size() / 1024.0, runs);
    }

    SessionFileContents contents;
    // The last run's contents stay in place for the figures and the final check.
    const Timing read = measure(runs, [&] { contents = read_session_file(path.string(), kKey); });
    // Taking the last game's end as the present keeps the figures independent of the day the
    // benchmark runs.
    LocalMicros now = contents.rows.empty() ? 0 : contents.rows.back().ended_at;
    RecordsModel model;
    const Timing figures = measure(runs, [&] { model = build_records_model(contents, now); });
    // Reads the file again in every run, unlike the timing above, which reuses the parsed
    // contents.
    const Timing both = measure(runs, [&] {
        model = build_records_model(read_session_file(path.string(), kKey), now);
    });
    // Removed ahead of the check, so a failed check leaves no file behind.
    std::filesystem::remove(path);

    // Timings count only if every row came back, none was skipped and the model has its 30 bars;
    // otherwise nothing is reported.
    if (static_cast<int>(contents.rows.size()) != rows || contents.skipped != 0 || model.bars.size() != 30) {
        std::fprintf(stderr, "session_file_read: read %zu rows (%d skipped), expected %d\n", contents.rows.size(),
                     contents.skipped, rows);
        return 1;
    }
    report("read the file", read);
    report("work out the figures", figures);
    report("both, as the view opens", both);
    return 0;
}

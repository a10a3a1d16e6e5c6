// Time to open "모두의 기록" on a busy device: 30 players with 730 games each
// (two years of daily play), every player's session file read and the
// overview's figures worked out, beside the 16.7 ms of one frame at 60
// frames per second and the 30 ms the overview may take to open.
//
// Usage: overview_read [PLAYERS] [GAMES] [RUNS]     (`make bench-records`)
// Writes the players' list and files into a temporary folder as the game
// writes them, then times load_player_rows + build_overview RUNS times and
// prints the fastest and the median run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/players.h"
#include "shared/players_overview.h"
#include "shared/session_row.h"

using namespace larnivo;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kGoalMs = 30.0;
const char* kKey = "mirdal_59_antonym";
const char* kGuest = "손님";

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int games = argc > 2 ? std::max(1, std::atoi(argv[2])) : 730;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() /
                            ("larnivo-bench-overview-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "overview_read: %s\n", what);
        std::error_code ec;
        fs::remove_all(folder, ec);
        return 1;
    };

    LocalMicros start = local_micros(2025, 1, 1, 9, 0, 0);
    const LocalMicros now = start + static_cast<LocalMicros>(games) * kMicrosPerDay;
    std::size_t bytes = 0;
    {
        PlayerRoster roster(folder, [&] { return start; });
        for (int p = 0; p < players; ++p) {
            const auto added = roster.add("사람 " + std::to_string(p + 1), kGuest);
            if (!added.ok()) return fail("cannot write the list of players");
            std::string text = session_header();
            for (int i = 0; i < games; ++i) {
                const LocalMicros s = start + static_cast<LocalMicros>(i) * kMicrosPerDay + p * 60 * kMicrosPerSecond;
                const int right = 60 + (i + p) % 61;
                const int wrong = (i * 7 + p) % 17;
                SessionRow row{kKey, i % 5 ? "completed" : "stopped", format_local_seconds(s),
                               format_local_seconds(s + 702 * kMicrosPerSecond), 702, "ko", 3, right, wrong, 0, 0,
                               right};
                text += session_record(row);
            }
            const fs::path file = roster.folder_of(added.id) / session_file_name(kKey);
            fs::create_directories(file.parent_path());
            std::ofstream out(file, std::ios::binary);
            out << text;
            if (!out) return fail("cannot write a session file");
            bytes += text.size();
        }
    }
    std::printf("%d players x %d games, %.0f KB of session files, %d runs\n", players, games, bytes / 1024.0, runs);

    const PlayerRoster roster(folder);
    std::vector<double> ms;
    std::vector<OverviewRow> overview;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        overview = build_overview(load_player_rows(folder, roster, kKey, kGuest), now);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::error_code ec;
    fs::remove_all(folder, ec);

    if (static_cast<int>(overview.size()) != players) return fail("the overview lost players");
    for (const OverviewRow& row : overview)
        if (row.games != games || row.trend.size() != OVERVIEW_TREND_GAMES) return fail("the overview lost games");

    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-34s fastest %7.3f ms  median %7.3f ms  = %5.1f%% of a %.1f ms frame; goal %.0f ms: %s\n",
                "open the overview (read + figures)", ms.front(), median, 100.0 * median / kFrameMs, kFrameMs,
                kGoalMs, median <= kGoalMs ? "MET" : "MISSED");
    return 0;
}

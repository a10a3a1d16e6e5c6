// How long the game's call to start an utterance takes with the system's
// voice (speech-dispatcher on Linux), and how long until the server's output
// module has the first and the last part. The question and its four answers,
// as the game says them, SAYS times.
// Usage: speech_say SAYS SAID_FILE
//   SAID_FILE: the file the output module appends a line to per message
//   (tests/speech/private-server's), read to see when the parts arrived.
// Prints one line of figures in microseconds; exits 2 when no Korean voice
// is reachable.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/read_aloud.h"

using namespace larnivo;
using Clock = std::chrono::steady_clock;

namespace {

long lines_in(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<long>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

double us_since(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

// Waits (polling every 0.2 ms, 5 s at most) until the file holds `lines`.
bool wait_for(const std::string& path, long lines) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (lines_in(path) < lines) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: speech_say SAYS SAID_FILE\n");
        return 1;
    }
    const int says = std::max(1, std::atoi(argv[1]));
    const std::string said = argv[2];
    std::unique_ptr<SpeechOut> speech = make_system_speech();
    const auto checked = Clock::now();
    if (!speech->available()) {
        std::fprintf(stderr, "speech_say: no Korean voice reachable\n");
        return 2;
    }
    const double check_us = us_since(checked);
    const std::vector<std::string> parts = {"'크다' 의 반대말은 무엇일까요?", "작다", "길다", "넓다", "높다"};
    std::vector<double> call, first, last;
    for (int i = 0; i < says; ++i) {
        const long before = lines_in(said);
        const auto t = Clock::now();
        speech->say(parts);
        call.push_back(us_since(t));
        if (!wait_for(said, before + 1)) return 3;
        first.push_back(us_since(t));
        if (!wait_for(said, before + static_cast<long>(parts.size()))) return 3;
        last.push_back(us_since(t));
    }
    std::printf("check %.0f say_median %.1f say_max %.1f first_median %.0f last_median %.0f\n", check_us,
                median(call), *std::max_element(call.begin(), call.end()), median(first), median(last));
    return 0;
}

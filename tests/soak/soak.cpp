// The soak: whole games through the real event path under SDL's dummy video
// driver, driven by random input, with and without the browser overlay on a
// fake page; afterwards the session file is read back and checked.
//
// Random keys, presses anywhere (off the screen too), fingers with odd
// values (NaN, infinities, out of range), wheel steps up to the int limits,
// window resizes, page actions (right and wrong ones), quits and new games.
// Every run prints its seed; the same seed plays the same run.
//
// Usage: larnivo_soak [--seed N] [--events N] [--dir DIR]
// Exit status 0 when every check held; each failed check is printed.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app_loop.h"
#include "fuzz/fuzz_check.h"
#include "engine/web_dom_overlay.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/game.h"

using namespace larnivo;

namespace fs = std::filesystem;

namespace {

// Shared by all the checks; main turns it into the exit status and keeps the temporary folder when
// it is not zero.
int failures = 0;

// A failure is counted and printed but does not stop the run, so callers must themselves return or
// skip when later steps depend on the condition.
void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "soak: FAILED: %s\n", what.c_str());
}

// A page that hands the game random actions and keeps what it was given.
struct FakePage : PageObjects {
    std::mt19937_64* rng = nullptr;
    // A single slot: one_program fills it before a frame, and consume_action empties it, so that
    // an action is handed out once.
    std::optional<std::string> next_action;
    long states = 0;
    // Stays true once set, so one_program can check it after each frame without missing an earlier
    // bad payload.
    bool malformed_state = false;

    bool game_ui_present() override { return true; }
    bool set_state(const std::string& json) override {
        ++states;
        // The payload is one JSON object of printable ASCII.
        bool ascii = !json.empty() && json.front() == '{' && json.back() == '}';
        for (const char c : json)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) ascii = false;
        if (!ascii) malformed_state = true;
        return true;
    }
    std::optional<PageValue> consume_action() override {
        // With nothing waiting, the answer is a default PageValue, not an empty optional.
        if (!next_action) return PageValue{};
        PageValue v;
        v.kind = PageValue::Kind::String;
        v.text = *next_action;
        next_action.reset();
        return v;
    }
    void focus_canvas() override {}
};

// What the soak saw of one session while it was open.
struct Expected {
    // "completed" or "stopped", compared as it is with the status field of the session file.
    std::string status;
    long right = 0;
    long wrong = 0;
};

class Soak {
public:
    Soak(std::uint64_t seed, const fs::path& dir) : rng_(seed), dir_(dir) {}

    // Starts programs one after another until the budget is spent. The loop ends because
    // one_program uses at least one event when given a positive budget, and returns the whole
    // budget when the start fails.
    void run(long events) {
        long done = 0;
        while (done < events) {
            const bool with_page = rng_() % 2 == 0;
            done += one_program(with_page, events - done);
        }
    }

    // In the order in which the sessions ended; check_session_file compares entry r with data row
    // r.
    const std::vector<Expected>& expected() const { return expected_; }

private:
    // One start of the program, until a quit or the event budget runs out.
    long one_program(bool with_page, long budget) {
        AppLoop app;
        // Borrowed: the overlay receives the unique_ptr, and this pointer is kept only to feed the
        // page and read its flag. It stays null in a run without a page.
        FakePage* page = nullptr;
        const bool started = app.init(
            [&] {
                EngineOptions options;
                options.log_dir = (dir_ / "logs").string();
                options.fallback_log_dir = (dir_ / "fallback").string();
                // The game's clock is now_ms_, which moves only in the frame loop below, so timing
                // depends on the seed and not on the speed of the machine.
                options.ms_clock = [this] { return now_ms_; };
                auto game = std::make_unique<Game>(title_constants_for({1440, 900}), options);
                if (with_page) {
                    auto fake = std::make_unique<FakePage>();
                    fake->rng = &rng_;
                    page = fake.get();
                    install_web_dom_overlay(*game, BUNDLE_ID, std::move(fake));
                }
                return game;
            },
            BUNDLE_ID);
        check(started, "the game starts");
        // Returning the whole budget ends run() instead of trying a failing start again and again.
        if (!started) return budget;
        // Drops events queued during the start, or left from the program before, so that the loop
        // begins with an empty queue.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ChoiceGame& game = *app.game();
        observed_ = Observed{};
        long used = 0;
        bool running = true;
        while (running && used < budget) {
            ++used;
            // Time moves on by a frame, and now and then by a pause long
            // enough for any bounce to pass.
            now_ms_ += rng_() % 4 == 0 ? PRESS_BOUNCE_MS : 16;
            // An SDL event or a page action, never both in one frame, so
            // that every session's start and end is seen.
            if (page && rng_() % 5 == 0) {
                page->next_action = random_action();
            } else {
                push_random_event(game);
            }
            running = game.handle_events();
            // Looked at after the events and again after the update, since either step may change
            // the session. With a single look, an end and a new start between two looks would
            // merge into one session.
            observe(game);
            game.update();
            observe(game);
            game.draw();
            if (page) check(!page->malformed_state, "every payload is one line of printable ASCII");
        }
        // The final steps of the program: an open session recorded as stopped.
        const bool open = game.fields().session_active;
        app.quit();
        if (open) finish_observed("stopped");
        return used;
    }

    // The session now being followed: the game's totals at the last look, and the answers counted
    // from their changes since it began.
    struct Observed {
        bool active = false;
        int total_score = 0;
        int total_trials = 0;
        Expected counts;
    };

    // Counts answers from the changes in the game's running totals. If trials go from 4 to 5 while
    // the score stays at 3, one answer was given and none was right, so `wrong` grows by one.
    void observe(const ChoiceGame& game) {
        const FlowState& f = game.fields();
        if (f.session_active && !observed_.active) {
            // The totals at the start of the session become the baseline, so points carried over
            // from earlier play are not counted again.
            observed_ = Observed{true, f.total_score, f.total_trials, {}};
        }
        if (observed_.active) {
            // A new game from the menu starts its totals from zero.
            if (f.total_trials < observed_.total_trials) observed_.total_trials = observed_.total_score = 0;
            // After a reset the baseline is zero, so whatever the new totals already hold is
            // counted.
            const int answered = f.total_trials - observed_.total_trials;
            const int right = f.total_score - observed_.total_score;
            observed_.counts.right += right;
            observed_.counts.wrong += answered - right;
            observed_.total_trials = f.total_trials;
            observed_.total_score = f.total_score;
        }
        // Comes after the counting, so an answer that arrives in the same look as the end still
        // belongs to this session.
        if (!f.session_active && observed_.active) finish_observed(f.state == GAME_STATES::GAME_COMPLETE ? "completed" : "stopped");
    }

    // Stores the result and resets observed_; without the reset, the next active session would not
    // be seen as a new one.
    void finish_observed(const std::string& status) {
        Expected e = observed_.counts;
        e.status = status;
        expected_.push_back(e);
        observed_ = Observed{};
    }

    // Mixes well-formed actions with near misses such as a leading space, an empty string and a
    // choice without a number. Adding an entry changes the modulus, and with it what an existing
    // seed plays.
    std::string random_action() {
        static const char* actions[] = {"start",    "next",    "menu",     "choose:0", "choose:3", "choose:9",
                                        "choose:-1", "restart", " start",  "",         "choose:"};
        return actions[rng_() % (sizeof actions / sizeof *actions)];
    }

    // Five of the eight cases are fixed odd values, not-a-number and the infinities among them;
    // the other three draw an ordinary position from 0 to 1.
    float odd_float() {
        switch (rng_() % 8) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            case 3: return -0.5f;
            case 4: return 1.5f;
            default: return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
        }
    }

    // Three of the eight cases are extremes. The rest lie from -200 to 1799, so that many presses
    // land in or near the window and some fall just outside it.
    int odd_int() {
        switch (rng_() % 8) {
            case 0: return std::numeric_limits<int>::min();
            case 1: return std::numeric_limits<int>::max();
            case 2: return -5000;
            default: return static_cast<int>(rng_() % 2000) - 200;
        }
    }

    // Out of 100 draws, about 35 are keys, 25 mouse presses, 20 finger events, 12 wheel steps, 5
    // window resizes and 3 quits. Quits are kept rare because each may end the program and with it
    // the session.
    void push_random_event(ChoiceGame& game) {
        static const SDL_Keycode keys[] = {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_LEFT,   SDLK_RIGHT,
                                           SDLK_UP,    SDLK_DOWN,   SDLK_i,      SDLK_PAGEUP, SDLK_PAGEDOWN,
                                           SDLK_a,     SDLK_KP_ENTER};
        SDL_Event e{};
        const unsigned kind = rng_() % 100;
        if (kind < 35) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = keys[rng_() % (sizeof keys / sizeof *keys)];
            e.key.repeat = rng_() % 10 == 0;
        } else if (kind < 60) {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = rng_() % 6 == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            // SDL marks mouse events that it makes from touches with this id; some presses carry
            // it so that the game meets both kinds.
            e.button.which = rng_() % 8 == 0 ? SDL_TOUCH_MOUSEID : 0;
            e.button.x = odd_int();
            e.button.y = odd_int();
            // Presses aimed at an answer, so that games go on.
            const FlowState& f = game.fields();
            // The test for an empty list also protects the modulo below from a zero divisor. Half
            // of the presses keep their random position even when there are answers on the board.
            if (!f.layout.options.empty() && rng_() % 2 == 0) {
                const Rect& r = f.layout.options[rng_() % f.layout.options.size()];
                e.button.x = r.centerx();
                e.button.y = r.centery();
            }
        } else if (kind < 80) {
            static const Uint32 fingers[] = {SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION};
            e.type = fingers[rng_() % 3];
            // The counterpart of the id above: SDL's mark for touches made from the mouse.
            e.tfinger.touchId = rng_() % 10 == 0 ? SDL_MOUSE_TOUCHID : 1;
            // Just two finger ids, so that downs, moves and ups often meet on the same finger, in
            // orders a real hand would not give.
            e.tfinger.fingerId = static_cast<SDL_FingerID>(rng_() % 2);
            e.tfinger.x = odd_float();
            e.tfinger.y = odd_float();
        } else if (kind < 92) {
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = odd_int();
            e.wheel.direction = rng_() % 2 ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        } else if (kind < 97) {
            if (SDL_Window* w = game.window()) {
                // Widths run from 600 to 1799 and heights from 400 to 1199.
                SDL_SetWindowSize(w, 600 + static_cast<int>(rng_() % 1200), 400 + static_cast<int>(rng_() % 800));
            }
            // Nothing is pushed here: `e` has no type yet, and the resize is made through SDL
            // itself.
            return;
        } else {
            e.type = SDL_QUIT;
        }
        SDL_PushEvent(&e);
    }

    // Every random choice after the start comes from this one generator, so an added, removed or
    // reordered draw changes the whole run that follows for a given seed.
    std::mt19937_64 rng_;
    fs::path dir_;
    // Not reset between programs, so time never runs backwards within one soak.
    std::uint64_t now_ms_ = 1000000;
    Observed observed_;
    std::vector<Expected> expected_;
};

// RFC 4180 records of a file with CR LF line ends (the fuzz targets' strict
// reader); nothing when a record is malformed.
std::optional<std::vector<std::vector<std::string>>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    if (!fuzz::read_csv(text, records)) return std::nullopt;
    return records;
}

// Checks the shape alone: 19 characters, with separators at fixed places and digits elsewhere. The
// fixed width is what lets check_session_file compare two times as plain strings.
bool is_timestamp(const std::string& s) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // '0' stands for any digit; the other values must match exactly.
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != want) return false;
    }
    return true;
}

bool is_count(const std::string& s) {
    // Eighteen digits are the most that fit a signed 64-bit number whatever the digits are.
    if (s.empty() || s.size() > 18) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Compares the file with what observe() counted from outside the game, row by row and in order.
void check_session_file(const fs::path& file, const std::vector<Expected>& expected) {
    // Binary mode keeps CR LF as it is in the file; a text-mode read could turn it into a bare
    // line feed on Windows.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (expected.empty()) {
        // The first and the last CR LF are the same when there is one line at most, the header.
        // Without any, both searches return npos and are equal too.
        check(!fs::exists(file) || text.find("\r\n") == text.rfind("\r\n"), "no rows without sessions");
        return;
    }
    const auto records = read_csv(text);
    check(records.has_value(), "the session file is well-formed RFC 4180 with CR LF");
    if (!records) return;
    check(!records->empty() && (*records)[0].size() == 12 && (*records)[0][0] == "game", "the header comes first");
    // The header is not a session. The test for empty keeps 0 - 1 from wrapping round to a huge
    // count.
    const std::size_t rows = records->empty() ? 0 : records->size() - 1;
    check(rows == expected.size(), "one row per session started: " + std::to_string(rows) + " rows for " +
                                       std::to_string(expected.size()) + " sessions");
    // Stops at the shorter of the two lists; a difference in length has already been reported
    // above.
    for (std::size_t r = 0; r < rows && r < expected.size(); ++r) {
        const std::vector<std::string>& f = (*records)[r + 1];
        const std::string where = "row " + std::to_string(r + 1);
        check(f.size() == 12, where + " has 12 fields");
        // The checks below read up to index 11, so a row of another size must be skipped.
        if (f.size() != 12) continue;
        check(f[0] == "mirdal_59_antonym", where + ": the game");
        check(f[1] == expected[r].status, where + ": status " + f[1] + ", expected " + expected[r].status);
        check(is_timestamp(f[2]) && is_timestamp(f[3]) && f[2] <= f[3], where + ": start and end times");
        check(is_count(f[4]), where + ": duration");
        check(f[5] == "ko", where + ": language");
        check(f[7] == std::to_string(expected[r].right), where + ": right answers " + f[7] + ", expected " +
                                                            std::to_string(expected[r].right));
        check(f[8] == std::to_string(expected[r].wrong), where + ": wrong answers " + f[8] + ", expected " +
                                                            std::to_string(expected[r].wrong));
        // The score must equal the number of right answers, so each one is worth one point.
        check(f[11] == std::to_string(expected[r].right), where + ": score");
        for (int c : {6, 9, 10}) check(f[static_cast<std::size_t>(c)] == "0", where + ": unused counter");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Used when no --seed is given; the value is printed below, so a random run can be repeated
    // too.
    std::uint64_t seed = std::random_device{}();
    long events = 20000;
    fs::path dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (flag == "--events") events = std::strtol(argv[i + 1], nullptr, 10);
        else if (flag == "--dir") dir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: larnivo_soak [--seed N] [--events N] [--dir DIR]\n");
            return 2;
        }
    }
    // Remembered before `dir` is filled in, because only a folder chosen here is deleted at the
    // end.
    const bool own_dir = dir.empty();
    if (own_dir) dir = fs::temp_directory_path() / ("larnivo-soak-" + std::to_string(seed));
    std::error_code ec;
    // Rows left from an earlier run would be counted as sessions of this one. This empties a
    // folder given with --dir as well, whatever it holds.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::printf("soak: seed %llu, %ld events (rerun: larnivo_soak --seed %llu --events %ld)\n",
                static_cast<unsigned long long>(seed), events, static_cast<unsigned long long>(seed), events);
    // Flushed before the run, so that the seed is already out if the program crashes.
    std::fflush(stdout);

    Soak soak(seed, dir);
    soak.run(events);
    long completed = 0;
    for (const Expected& e : soak.expected()) completed += e.status == "completed";
    check_session_file(dir / "logs" / "mirdal_59_antonym_sessions.csv", soak.expected());
    // The game was given this second log folder as its fallback; its presence would mean that a
    // write to the main one did not go through.
    check(!fs::exists(dir / "fallback"), "every row went to the main folder");
    std::printf("soak: %zu sessions (%ld completed), %d failed checks\n", soak.expected().size(), completed, failures);
    // After a failure the folder stays, so that the session file can be looked at.
    if (own_dir && failures == 0) fs::remove_all(dir, ec);
    return failures == 0 ? 0 : 1;
}

// Cost of one frame of the game in the play state, in a real window, next
// to a naive redraw of the same frame and the floor (fill and present).
//
// Usage: frame_cost MODE [FRAMES]
//   unchanged     a frame in which nothing visible changed
//   answer        the frame right after an answer (Space on the focused option)
//   question      the first frame of a new question
//   naive         the play frame composed from scratch: every text measured,
//                 wrapped and rendered anew, composed and presented every frame
//   naive-answer  the frame after an answer, composed the naive way
//   menu-first    the first frame of a game just made: its menu, every text
//                 rendered for the first time
//   title-switch  the frame in which a title chosen in the chooser (Return)
//                 becomes the current one: the new title's menu
//   picker-first  the first frame of a game just made on a device with 30
//                 players: the picker "누가 하시나요?", every name rendered
//                 for the first time
//   floor         fill the window's surface and present it
// A frame is what the loop runs apart from its wait: events, update, draw.
// Prints "MODE cpu_us=... wall_us=... frames=..." (CPU time of this process
// per frame). Under callgrind (--collect-atstart=no) only the measured
// frames are collected, so the total instruction count of the run is the
// frames' own.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "shared/font.h"
#include "shared/players.h"
#include "shared/senior_helpers.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/game.h"
#include "engine/scripted_play.h"
#include "engine/title_entry.h"

using namespace larnivo;

namespace {

double now_us(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct Meter {
    double cpu = 0;
    double wall = 0;
    int frames = 0;
    double cpu0 = 0, wall0 = 0;
    void start() {
        CALLGRIND_TOGGLE_COLLECT;
        cpu0 = now_us(CLOCK_PROCESS_CPUTIME_ID);
        wall0 = now_us(CLOCK_MONOTONIC);
    }
    void stop() {
        cpu += now_us(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        wall += now_us(CLOCK_MONOTONIC) - wall0;
        ++frames;
        CALLGRIND_TOGGLE_COLLECT;
    }
};

void frame(ChoiceGame& g) {
    g.handle_events();
    g.update();
    g.draw();
}

void push_key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

void push_space() { push_key(SDLK_SPACE); }

// The program's titles; with only one listed, a second made of the first's
// parts under another id and session key, so that there is a switch to make.
TitleList bench_titles() {
    TitleList list = title_program().titles;
    if (list.titles.size() < 2) {
        TitleDescriptor copy = list.titles.front();
        copy.id = "bench_copy";
        copy.make_parts = [inner = list.titles.front().make_parts] {
            TitleParts p = inner();
            p.settings.session_name += "_bench_copy";
            return p;
        };
        list.titles.push_back(copy);
    }
    // The window of the measured frames: 1440 x 900 whatever the desktop.
    for (TitleDescriptor& t : list.titles)
        t.make_parts = [inner = t.make_parts] {
            TitleParts p = inner();
            p.constants = title_constants_for({1440, 900});
            return p;
        };
    return list;
}

// Menu frames: the first of a new game, or the first after a switch of
// title; each game is made afresh with nothing remembered.
int measure_menus(const std::string& mode, int frames, const EngineOptions& base) {
    const TitleList titles = bench_titles();
    Meter m;
    long composed = 0;
    for (int i = 0; i < frames; ++i) {
        std::error_code ec;
        std::filesystem::remove_all(base.log_dir, ec);
        EngineOptions options = base;
        options.ms_clock = scripted_play::patient_clock();
        if (mode == "picker-first") {
            // The list is written before the game is made, not measured.
            PlayerRoster roster(base.log_dir);
            const char* names[] = {"김영희", "박철수", "이순자", "최민호", "정미경", "강대호"};
            for (int p = 0; p < 30; ++p) roster.add(names[p % 6] + std::to_string(p / 6 + 1), "손님");
        }
        std::unique_ptr<ChoiceGame> g = make_game_of_titles(titles, options);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (mode == "menu-first" || mode == "picker-first") {
            m.start();
            frame(*g);
            m.stop();
            if (g->fields().state != (mode == "menu-first" ? "menu" : "players")) {
                std::fprintf(stderr, "frame_cost: the first frame was not the %s\n", mode.c_str());
                return 1;
            }
        } else {
            frame(*g);
            push_key(SDLK_g);
            frame(*g);
            push_key(SDLK_DOWN);
            frame(*g);
            push_key(SDLK_RETURN);
            m.start();
            frame(*g);
            m.stop();
            if (g->title_id() != titles.titles[1].id) {
                std::fprintf(stderr, "frame_cost: the switch of title did not happen\n");
                return 1;
            }
        }
        composed += g->composed_frames();
        g->finish_open_session();
    }
    std::printf("%s cpu_us=%.2f wall_us=%.2f frames=%d composed=%ld driver=%s\n", mode.c_str(), m.cpu / m.frames,
                m.wall / m.frames, m.frames, composed, SDL_GetCurrentVideoDriver());
    std::error_code ec;
    std::filesystem::remove_all(base.log_dir, ec);
    return 0;
}

// A new question in the play state, drawn (not measured).
void new_question(ChoiceGame& g, int level) {
    g.start_level(level);
    frame(g);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_cost MODE [FRAMES]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;

    const auto logs = std::filesystem::temp_directory_path() / "larnivo-bench-logs";
    EngineOptions options;
    options.log_dir = logs.string();
    options.fallback_log_dir = (logs / "fallback").string();
    // The naive frame: no cache of any kind, and each font on a face of its
    // own, as when every frame rendered all its texts anew.
    // A new game (window, fonts) for each of these frames: at most 60.
    if (mode == "menu-first" || mode == "title-switch" || mode == "picker-first") return measure_menus(mode, std::min(frames, 60), options);
    const bool naive = mode == "naive" || mode == "naive-answer";
    if (naive) Font::set_caching(false);
    Game g(title_constants_for({1440, 900}), options);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (naive) g.set_skip_unchanged_frames(false);

    // Warm up: every level's texts once, so that the font caches hold what a
    // player who has seen a few questions would have in them.
    for (int level = 0; level < 3; ++level) {
        new_question(g, level);
        push_space();
        frame(g);
    }
    new_question(g, 0);
    for (int i = 0; i < 10; ++i) frame(g);

    Meter m;
    if (mode == "unchanged" || mode == "naive") {
        for (int i = 0; i < frames; ++i) {
            m.start();
            frame(g);
            m.stop();
        }
    } else if (mode == "answer" || mode == "naive-answer") {
        for (int i = 0; i < frames; ++i) {
            new_question(g, i % 20);
            push_space();
            m.start();
            frame(g);
            m.stop();
        }
    } else if (mode == "question") {
        for (int i = 0; i < frames; ++i) {
            // The pause ends on this frame's update: the next question shows.
            g.start_level(i % 20);
            frame(g);
            push_space();
            frame(g);
            while (g.fields().feedback_timer > 1) g.update();
            m.start();
            frame(g);
            m.stop();
        }
    } else if (mode == "floor") {
        SDL_Window* window = g.window();
        for (int i = 0; i < frames; ++i) {
            m.start();
            SDL_Surface* s = SDL_GetWindowSurface(window);
            fill_screen(s, COLORS.BACKGROUND);
            SDL_UpdateWindowSurface(window);
            m.stop();
        }
    } else {
        std::fprintf(stderr, "frame_cost: unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("%s cpu_us=%.2f wall_us=%.2f frames=%d composed=%ld driver=%s\n", mode.c_str(), m.cpu / m.frames,
                m.wall / m.frames, m.frames, g.composed_frames(), SDL_GetCurrentVideoDriver());
    g.finish_open_session();
    std::error_code ec;
    std::filesystem::remove_all(logs, ec);
    return 0;
}

// Helpers shared by the tests: temporary directories, file reading, and a
// headless Game driven by real SDL events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "portable.h"
#include "engine/scripted_play.h"
#include "titles/antonym/constants.h"
#include "shared/session_row.h"
#include "titles/antonym/game.h"

using namespace larnivo;

namespace testing_support {

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Records of a CSV file written with CR LF endings, header included.
inline std::vector<std::string> csv_records(const std::filesystem::path& p) {
    std::vector<std::string> out;
    const std::string text = read_file(p);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

inline std::vector<std::string> split_commas(const std::string& record) {
    std::vector<std::string> out;
    std::stringstream ss(record);
    std::string field;
    while (std::getline(ss, field, ',')) out.push_back(field);
    return out;
}

inline void push_key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

inline void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}


inline void push_finger_event(Uint32 type, float nx, float ny, SDL_TouchID touch) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 1;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    SDL_PushEvent(&e);
}
inline void push_finger(float nx, float ny, SDL_TouchID touch = 1) {
    push_finger_event(SDL_FINGERDOWN, nx, ny, touch);
}
inline void push_finger_up(float nx, float ny, SDL_TouchID touch = 1) {
    push_finger_event(SDL_FINGERUP, nx, ny, touch);
}
inline void push_finger_motion(float nx, float ny, SDL_TouchID touch = 1) {
    push_finger_event(SDL_FINGERMOTION, nx, ny, touch);
}

inline void push_wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
}

inline void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// A headless game (no window) at the given size, logging into its own
// temporary directory.
struct HeadlessGame {
    std::filesystem::path log_dir;
    std::unique_ptr<Game> game;

    // `levels`: the title's own when null. `ms_clock`: the bounce rule's
    // clock; when empty, a patient player's, a second between readings.
    // `clock`: the session log's wall clock; when empty, the real one.
    explicit HeadlessGame(ScreenSize size = {1440, 900}, std::unique_ptr<LevelSource> levels = nullptr,
                          std::function<std::uint64_t()> ms_clock = nullptr, LocalClock clock = nullptr)
        : log_dir(make_temp_dir("log")) {
        EngineOptions options;
        options.clock = std::move(clock);
        options.open_window = false;
        options.log_dir = log_dir.string();
        options.fallback_log_dir = (log_dir / "fallback").string();
        options.ms_clock = ms_clock ? std::move(ms_clock) : scripted_play::patient_clock();
        game = levels ? std::make_unique<Game>(title_constants_for(size), options, std::move(levels))
                      : std::make_unique<Game>(title_constants_for(size), options);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~HeadlessGame() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(log_dir, ec);
    }

    std::filesystem::path csv() const { return log_dir / session_file_name(Game::title_settings().session_name); }
    // Data rows written so far (header excluded).
    std::vector<std::string> rows() const {
        if (!std::filesystem::exists(csv())) return {};
        auto r = csv_records(csv());
        if (!r.empty()) r.erase(r.begin());
        return r;
    }
    // One frame as the loop runs it, without the wait.
    bool frame(bool with_draw = false) {
        bool running = game->handle_events();
        game->update();
        if (with_draw) game->draw();
        return running;
    }
    // Frames until the feedback pause is over.
    void finish_pause() {
        for (int i = 0; i < 200 && game->fields().state == "feedback"; ++i) frame();
    }
};

}  // namespace testing_support

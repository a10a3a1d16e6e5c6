// The seam between the quiz engine and a title.
//
// A title hands the engine four things, all through the types declared here:
//   - a LevelSource: its questions, level by level;
//   - a TextSource: every text the screens show;
//   - TitleConstants: screen size, frame timing, palette and type scale;
//   - TitleSettings: window caption, session key and button columns.
// The engine never names a word, a text or a colour of its own.
//
// Order of the engine's calls into a LevelSource:
//   start_level(0) for a new game; for each question get_current_trial(),
//   after the player's choice check_answer(i), after the feedback pause
//   next_trial(). When next_trial() gives false: get_level_info() for the
//   level's score line, then is_last_level(). To go on: next_level(), then
//   start_level(current_level()). The engine answers each question once; the
//   play screen also reads get_current_trial() and get_level_info() on every
//   frame it draws.
#pragma once

#include <string>
#include <vector>

#include "../shared/rect.h"

namespace larnivo {

// One question, made by the title and never changed afterwards.
struct Trial {
    std::string prompt;                // one line shown on the board
    std::string answer;                // the correct option's text
    std::vector<std::string> options;  // display order, position 0 first
    int correct_index = 0;             // first position in options holding answer
};

// Progress of the current level, made afresh on each request.
struct LevelInfo {
    int level = 1;            // 1-based level number
    int question = 1;         // 1-based number of the current question
    int total_questions = 0;  // questions in the level
    int score = 0;            // right answers so far in this level
};

class LevelSource {
public:
    virtual ~LevelSource() = default;
    virtual void start_level(int level_index) = 0;
    // nullptr before the first start_level.
    virtual const Trial* get_current_trial() const = 0;
    // True for the right option, which also counts the level's score.
    virtual bool check_answer(int option_index) = 0;
    // True when the level has another trial, which then becomes current.
    virtual bool next_trial() = 0;
    virtual bool is_last_level() const = 0;
    // Raises the level index by one; builds nothing.
    virtual void next_level() = 0;
    virtual LevelInfo get_level_info() const = 0;
    virtual int current_level() const = 0;  // 0-based
};

class TextSource {
public:
    virtual ~TextSource() = default;
    // The text of a key; a key the table lacks yields the key itself.
    virtual std::string get_text(const std::string& key) const = 0;
    virtual std::string get_current_language() const = 0;
    virtual std::string get_title() const = 0;
    virtual std::string get_subtitle() const = 0;
    virtual std::string get_license_text() const = 0;
};

// The named colours every screen draws with.
struct Palette {
    Color WHITE;
    Color BLACK;
    Color DARK_GRAY;
    Color LIGHT_GRAY;
    Color BACKGROUND;
    Color PANEL;
    Color PANEL_BORDER;
    Color SUCCESS;
    Color ERROR;
    Color ACCENT;
    Color HEADER;
    Color SOFT_BLUE;
};

struct TitleConstants {
    int screen_width = 1440;     // pixels
    int screen_height = 900;     // pixels
    int fps = 60;                // frame cap, frames per second
    int feedback_duration = 72;  // frames the answer message stays
    int font_size_large = 67;    // pixels
    int font_size_medium = 49;   // pixels
    int font_size_small = 34;    // pixels
    Palette colors{};
};

struct TitleSettings {
    std::string caption = "인지 훈련";
    std::string session_name = "choice_game";
    int option_columns = 2;
};

}  // namespace larnivo

// ChoiceGame: the four-choice quiz engine's controller.
//
// Holds the state machine (menu, playing, feedback pause, level complete,
// game complete, guide page), turns key, mouse, finger and wheel events into
// transitions, counts answers, tells the session log what happened, lays out
// the question board and the answer buttons, and composes each frame.
//
// A title subclasses it and hands over its content through the types of
// title_contract.h; nothing here names a word or a text. Each frame runs
// handle_events(), update(), draw(); run() adds the wait that caps the loop
// at the title's frame rate. Tests call the three steps themselves.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../shared/font.h"
#include "../shared/shared_session_logger.h"
#include "title_contract.h"
#include "ui.h"

namespace GAME_STATES {
inline const std::string MENU = "menu";
inline const std::string PLAYING = "playing";
inline const std::string FEEDBACK = "feedback";
inline const std::string LEVEL_COMPLETE = "level_complete";
inline const std::string GAME_COMPLETE = "game_complete";
inline const std::string LICENSE = "license";
}  // namespace GAME_STATES

// How the engine meets the outside world; the defaults are the real program.
struct EngineOptions {
    bool open_window = true;       // false: draw into an off-screen surface only
    std::string log_dir;           // empty: session_logs beside the program
    std::string fallback_log_dir;  // empty: the per-user data directory
    LocalClock clock;              // empty: the local wall clock
};

// Caps a loop at a number of frames per second by sleeping out the rest of
// each frame's share of time.
class FrameClock {
public:
    FrameClock();
    void tick(int fps);

private:
    Uint64 last_;
};

// One text box that the browser page draws over the canvas.
struct ContentBlock {
    Rect rect;
    std::string text;
    int fontSize = 0;
    int fontWeight = 800;
    std::string color;  // #rrggbb
    int paddingX = 0;
    int paddingY = 0;
    double lineHeight = 1.0;
};

class ChoiceGame;

// Steps that run around the plain update and draw of one controller; the
// browser build's page overlay is the one user. The controller owns them.
//
// draw() composes a frame only when something it shows has changed (or the
// window asked for it); otherwise the screen already shows that frame and
// draw() neither composes nor presents. before_draw runs only before a frame
// that is composed, so what it resets and the composition records stay as
// the last composed frame left them; after_draw runs after every draw(),
// composed or not.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void before_update(ChoiceGame&) {}
    virtual void before_draw(ChoiceGame&) {}  // before a frame is composed
    virtual void after_draw(ChoiceGame&) {}   // after every draw()
};

class ChoiceGame {
public:
    // Throws std::runtime_error when the window cannot be opened.
    ChoiceGame(TitleSettings settings, TitleConstants constants, std::unique_ptr<LevelSource> levels,
               std::unique_ptr<TextSource> texts, EngineOptions options = {});
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    void run();
    bool handle_events();
    void update();
    // Composes and presents the frame of the current fields, unless the
    // last presented frame showed exactly the same and nothing asked for a
    // redraw since.
    void draw();
    void start_level(int level_index);

    // The next draw() composes and presents even if nothing changed, e.g.
    // after something else drew onto the screen surface. Window events that
    // may lose or resize the window's contents ask for it themselves.
    void request_redraw() { needs_redraw_ = true; }
    bool redraw_requested() const { return needs_redraw_; }
    // Off, every draw() composes and presents (the benchmark's naive frame).
    void set_skip_unchanged_frames(bool on) { skip_unchanged_ = on; }
    // Frames draw() composed since the game was made.
    long composed_frames() const { return composed_frames_; }

    // Replaces the six screen operations as a set (the browser build records
    // them for the page instead of drawing them); nullptr restores drawing.
    void set_screen_renderer(ScreenRenderer* renderer);
    ScreenRenderer& screen_renderer() { return *screens_; }
    // Installs steps that wrap update() and draw(); nullptr removes them.
    void set_frame_hooks(std::unique_ptr<FrameHooks> hooks) { frame_hooks_ = std::move(hooks); }
    FrameHooks* frame_hooks() const { return frame_hooks_.get(); }

    const TitleSettings& settings() const { return settings_; }
    const TitleConstants& constants() const { return constants_; }
    SDL_Window* window() const { return window_; }

    // --- fields (read by the screens, the browser overlay and tests) ------
    SDL_Surface* screen = nullptr;
    std::unique_ptr<TextSource> language_manager;
    std::unique_ptr<LevelSource> level_manager;
    std::unique_ptr<UIRenderer> ui_renderer;
    std::string state = GAME_STATES::MENU;
    int feedback_timer = 0;
    std::string feedback_text;
    Color feedback_color;
    std::vector<Rect> option_rects;
    int keyboard_focus_index = 0;
    std::map<int, std::unique_ptr<Font>> _font_cache;
    std::vector<std::string> summary_lines;
    int license_scroll_offset = 0;
    int total_score = 0;
    int total_trials = 0;
    std::unique_ptr<SessionLogger> session_logger;
    bool session_active = false;
    std::vector<ContentBlock> _web_content_blocks;
    Rect board_rect;
    Rect prompt_rect;

    // --- steps of the game flow ----------------------------------------------
    void _prepare_trial();
    void _layout(int option_count);
    void _handle_choice(int option_index);
    void _set_feedback(const std::string& message_key, Color color);
    void _advance_after_feedback();
    void _start_new_game();
    void _go_next_level();
    void _pointer_pressed(int x, int y);
    void _ensure_session_started();
    void _finish_session(const std::string& status);

    // --- play screen -----------------------------------------------------------
    void _draw_gameplay();
    void _draw_fitted_text(const Rect& rect, const std::string& text);
    int _fitted_size(const Rect& rect, const std::string& text);
    Font& _sized_font(int size);
    void _draw_center_text(const Rect& rect, const std::string& text, const Font& font, int font_size,
                           int weight = 800);

    // --- content blocks for the browser page -----------------------------------
    // "#rrggbb" in lowercase hexadecimal, as the page's styles take colours.
    static std::string _css_color(Color value);
    // Records a block while blocks are being recorded (the browser build, or
    // a test that turned recording on); an empty text is never recorded.
    void _add_web_content_block(const ContentBlock& block);
    std::vector<ContentBlock> _build_web_content_blocks() const { return _web_content_blocks; }
    void _reset_web_content_blocks() { _web_content_blocks.clear(); }
    bool records_web_content() const { return record_web_content_; }
    void set_records_web_content(bool on) { record_web_content_ = on; }

private:
    // What one frame shows, as far as it can differ between frames. The
    // texts of the TextSource, the constants and the fonts are fixed for
    // the run.
    struct ShownFrame {
        std::string state;
        bool has_trial = false;
        std::string prompt;
        std::vector<std::string> options;
        LevelInfo info;
        int focus = 0;
        std::vector<Rect> option_rects;
        Rect board;
        Rect prompt_rect;
        bool feedback_visible = false;
        std::string feedback_text;
        Color feedback_color;
        std::vector<std::string> summary_lines;
        int total_score = 0;
        int total_trials = 0;
        int scroll = 0;
        SDL_Surface* surface = nullptr;
        void* pixels = nullptr;
        int width = 0;
        int height = 0;
        ScreenRenderer* renderer = nullptr;
        bool records = false;
    };

    void _handle_event(const SDL_Event& event, bool& running);
    void _refresh_screen();
    bool _shows_last_frame() const;
    void _remember_frame();
    void _present();

    TitleSettings settings_;
    TitleConstants constants_;
    EngineOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;  // the screen when no window is open
    ScreenRenderer* screens_ = nullptr;
    FrameClock clock_;
    bool record_web_content_;
    std::unique_ptr<FrameHooks> frame_hooks_;

    bool skip_unchanged_ = true;
    bool needs_redraw_ = true;
    bool have_last_frame_ = false;
    ShownFrame last_frame_;
    long composed_frames_ = 0;
    // The size search of the last prompt fitted: its text, rectangle and size.
    std::string fitted_text_;
    Rect fitted_rect_;
    int fitted_size_ = 0;
};

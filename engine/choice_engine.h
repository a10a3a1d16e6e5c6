// ChoiceGame: the four-choice quiz engine's controller.
//
// Owns everything one game needs for the run: the window and its surface,
// the game flow (states, counters, session), the title's content and texts,
// the screen renderer and the session log. Each frame runs handle_events(),
// update(), draw(), which iterate() runs in that order; app_loop.h drives
// iterate() on every build.
//
// A title subclasses it and hands over its content through the types of
// title_contract.h; nothing here names a word or a text.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../shared/players.h"
#include "../shared/shared_session_logger.h"
#include "admin_screen.h"
#include "frame_view.h"
#include "game_flow.h"
#include "input.h"
#include "read_aloud.h"
#include "title_contract.h"
#include "title_list.h"
#include "ui.h"

namespace larnivo {

// How the engine meets the outside world; the defaults are the real program.
struct EngineOptions {
    bool open_window = true;       // false: draw into an off-screen surface only
    std::string log_dir;           // empty: session_logs beside the program
    std::string fallback_log_dir;  // empty: the per-user data directory
    LocalClock clock;              // empty: the local wall clock
    // Milliseconds for the flow's bounce rule; empty: SDL's tick counter.
    std::function<std::uint64_t()> ms_clock;
    // The voice that reads aloud; empty: the system's (make_system_speech).
    std::shared_ptr<SpeechOut> speech;
    // The program's start: the menu's texts are rendered on a thread of
    // their own while the window opens (make_game_of_titles).
    bool render_first_menu_ahead = false;
};

class ChoiceGame;

// Steps a build adds around the portable frame; the browser page is the one
// user. The controller owns them.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void before_update(ChoiceGame&) {}
    // After every draw(), whether it composed a frame or found the last one
    // still showing.
    virtual void after_draw(ChoiceGame&) {}
    // After another title became the current one.
    virtual void title_changed(ChoiceGame&) {}
};

class ChoiceGame {
public:
    // Throws std::runtime_error when the window cannot be opened.
    ChoiceGame(TitleSettings settings, TitleConstants constants, std::unique_ptr<LevelSource> levels,
               std::unique_ptr<TextSource> texts, EngineOptions options = {});
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // One frame: events, update, draw. False once the player closed the window.
    bool iterate();
    // Takes every queued event; false after a close.
    bool handle_events();
    // A page action first (through the hooks), then the message's countdown.
    void update();
    // Composes and presents the frame of the current view, unless the last
    // presented frame showed exactly the same and nothing asked for a
    // redraw since.
    void draw();

    // An input in the flow's words, from a source other than SDL's queue
    // (the browser page), stamped with the game's clock. Gives whether it
    // was carried out.
    bool handle_input(const Input& input);
    // Straight into a level (tests, the screenshot tool).
    void start_level(int level_index) { flow_->start_level(level_index); }
    // The final step of every run: an open session recorded as "stopped".
    void finish_open_session() { flow_->finish_open_session(); }

    const GameFlow& flow() const { return *flow_; }
    const FlowState& fields() const { return flow_->view(); }
    // What the current frame shows.
    FrameView frame_view() const;
    // Reading aloud: its switch, and what it says as the screen changes.
    ReadAloud& read_aloud() { return *read_aloud_; }
    const ReadAloud& read_aloud() const { return *read_aloud_; }
    const LevelSource& levels() const { return *levels_; }
    const TextSource& texts() const { return *texts_; }

    // The titles the player may choose among and the position of the one
    // this game was made with; the chooser opens from the menu when more
    // than one is listed. Without a list the game is its one title's.
    void set_titles(TitleList list, int current);
    const TitleList& titles() const { return titles_; }
    // The current title's id; empty without a list.
    std::string title_id() const;
    // Off: the menu shows no button to the chooser and the G key does
    // nothing (the browser's page has a chooser of its own); the page's
    // choice still switches.
    void set_chooser_on_screen(bool on);
    // Called with the id of every title the player chooses (to remember it).
    void set_title_memory(std::function<void(const std::string&)> remember) { remember_title_ = std::move(remember); }
    SessionLogger& session_log() { return *session_log_; }

    // Players on a shared device (the desktops): the list of the session
    // files' folder. With players in it, the game shows the picker at once;
    // an empty list changes nothing but that Ctrl+Alt+M opens the care
    // worker's screen, where the first player is added.
    void set_roster(std::unique_ptr<PlayerRoster> roster);
    const PlayerRoster* roster() const { return roster_.get(); }
    // Who plays: chosen on the picker (the guest too) since the last change
    // of the list; the id is empty for the guest.
    bool player_chosen() const { return player_chosen_; }
    const std::string& player_id() const { return player_id_; }
    // The settings file the current choices go to: the player's own in
    // players/<id>/, or the device's beside the session files.
    std::filesystem::path settings_file() const;
    // The care worker's screen while it is open.
    const AdminScreen* admin_screen() const { return admin_.get(); }

    // The next draw() composes and presents even if nothing changed, e.g.
    // after something else drew onto the screen surface. Window events that
    // may lose or resize the window's contents ask for it themselves.
    void request_redraw() { needs_redraw_ = true; }
    bool redraw_requested() const { return needs_redraw_; }
    // Off, every draw() composes and presents (the benchmark's naive frame).
    void set_skip_unchanged_frames(bool on) { skip_unchanged_ = on; }
    // Frames draw() composed since the game was made, and how many of them
    // only in the areas that changed.
    long composed_frames() const { return composed_frames_; }
    long partly_composed_frames() const { return partly_composed_frames_; }

    // Replaces the screen operations as a set (the browser build records
    // them for the page instead of drawing them); nullptr restores drawing
    // (the browser has nothing to restore: until a renderer is set again,
    // no frame is composed).
    void set_screen_renderer(ScreenRenderer* renderer);
    ScreenRenderer& screen_renderer() { return *screens_; }
    // The desktops' renderer with the game's fonts; the browser has none.
    UIRenderer& ui_renderer() { return *ui_renderer_; }
    // Installs steps that wrap update() and draw(); nullptr removes them.
    void set_frame_hooks(std::unique_ptr<FrameHooks> hooks) { frame_hooks_ = std::move(hooks); }
    FrameHooks* frame_hooks() const { return frame_hooks_.get(); }

    const TitleSettings& settings() const { return settings_; }
    const TitleConstants& constants() const { return constants_; }
    SDL_Window* window() const { return window_; }
    SDL_Surface* screen() const { return screen_; }

private:
    // The surface a frame was last presented on: a new or resized one needs
    // the frame drawn from scratch.
    struct Target {
        SDL_Surface* surface = nullptr;
        void* pixels = nullptr;
        int width = 0;
        int height = 0;
        bool operator==(const Target& o) const {
            return surface == o.surface && pixels == o.pixels && width == o.width && height == o.height;
        }
    };

    bool route(Input input);
    // Makes the listed title `index` the current one: its levels, texts,
    // settings and session file, in the same window; then remembers it.
    void switch_title(int index);
    void hand_titles_to_flow();
    // The session logger of a title for the one playing now.
    SessionLogger make_logger(const std::string& session_name) const;
    // Makes `id` (empty: the guest) the one playing: their session files,
    // their title and their reading-aloud choice.
    void apply_player(const std::string& id, bool chosen);
    void hand_players_to_flow();
    AdminContext make_admin_context();
    void admin_closed();
    // SDL's text input (and the system's input method) on exactly while
    // the care worker's screen takes a typed name.
    void sync_text_input();
    std::uint64_t now_ms() const;
    void carry_out_speech(Command command);
    void start_read_aloud();
    void refresh_screen();
    void present();
    // Composes the frame of `view` within each of `areas` only (clipped),
    // and presents those areas.
    void compose_areas(const FrameView& view, const std::vector<Rect>& areas);

    TitleSettings settings_;
    TitleConstants constants_;
    EngineOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;  // the screen when no window is open
    SDL_Surface* screen_ = nullptr;
    std::unique_ptr<TitleTexts> texts_;
    std::unique_ptr<TitleLevels> levels_;
    TitleList titles_;
    int current_title_ = 0;
    bool chooser_on_screen_ = true;
    std::function<void(const std::string&)> remember_title_;
    std::unique_ptr<SessionLogger> session_log_;
    std::unique_ptr<GameFlow> flow_;
    std::shared_ptr<SpeechOut> speech_;
    std::unique_ptr<ReadAloud> read_aloud_;
    std::unique_ptr<UIRenderer> ui_renderer_;
    ScreenRenderer* screens_ = nullptr;
    EventTranslator translator_;
    std::unique_ptr<PlayerRoster> roster_;
    std::string player_id_;
    bool player_chosen_ = false;
    std::unique_ptr<AdminScreen> admin_;
    bool text_input_on_ = false;
    std::unique_ptr<FrameHooks> frame_hooks_;

    bool skip_unchanged_ = true;
    bool needs_redraw_ = true;
    std::optional<FrameView> last_view_;
    Target last_target_;
    long composed_frames_ = 0;
    long partly_composed_frames_ = 0;
};

}  // namespace larnivo

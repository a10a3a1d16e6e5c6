// The browser build's page overlay.
//
// In the browser a web page hosts the game's canvas and lays its own
// elements over it: the start menu, the status bar, the feedback message
// (the toast), the dialogs and the texts of the question board. This unit is
// the game's side of that arrangement:
//   - a RecordingRenderer takes the place of the screen renderer and records
//     what the page is to show instead of drawing it;
//   - after every draw the state payload (a JSON text) is built from what the
//     frame recorded and handed to the page when it changed;
//   - at the start of every update at most one page action ("start", "next",
//     "menu") is collected and carried out.
//
// The page is reached only through PageObjects, so that everything here runs
// and is tested natively against a fake page; the real one, which looks up
// the page-global object __viltaGameUi by name at every use, lives in
// web_dom_overlay_web.cpp and is built only for the browser.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "choice_engine.h"
#include "ui.h"

// --- records of one frame -------------------------------------------------------

// The status bar's texts.
struct HudRecord {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
};

// One of the page's dialogs. Member names follow the payload members they
// fill. An empty action with an empty label means the dialog lacks that button.
struct DialogRecord {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;
};

// What the recording renderer saw while the current frame was drawn; a
// fresh one (nothing, empty, nothing) is put in place before every draw.
struct OverlayCapture {
    std::optional<HudRecord> hud;
    std::string toast;
    std::optional<DialogRecord> modal;
};

// The three dialogs, with their fixed texts.
DialogRecord _capture_level_complete(const std::vector<std::string>& summary_lines);
DialogRecord _capture_game_complete(const std::vector<std::string>& summary_lines = {});
DialogRecord _capture_license();

// --- the state payload ------------------------------------------------------------

// What the page is to show in one frame; the members in the order of the JSON.
struct StatePayload {
    bool menuVisible = false;
    bool hudVisible = false;
    bool modalVisible = false;
    bool blockPointer = false;
    std::vector<std::string> leftLines;
    std::vector<std::string> rightLines;
    std::string centerLine;
    std::vector<ContentBlock> contentBlocks;
    std::string toastText;
    DialogRecord dialog;  // its members follow toastText in the JSON; empty when no dialog shows
};

// States in which the play screen is shown (PLAYING and FEEDBACK).
bool is_active_state(const std::string& state);

// The payload of the game's current frame: its state, the capture record of
// its overlay (an empty record when it has none) and its content blocks.
// Changes nothing.
StatePayload _build_payload(const ChoiceGame& game);
// The same from explicit parts; `capture` may be null.
StatePayload _build_payload(const std::string& state, const OverlayCapture* capture,
                            const std::vector<ContentBlock>& blocks);

// --- JSON text --------------------------------------------------------------------
// One line, ", " between members and elements, ": " after keys, nothing else
// between tokens; ASCII only.

// Strings and numbers are written by json_writer.h.
std::string encode_content_block(const ContentBlock& block);
std::string encode_state_payload(const StatePayload& payload);

// --- the page ---------------------------------------------------------------------

// A value handed back by the page, as much of it as the game needs: its
// kind, its number (for a boolean or a number) and its text form, which the
// page makes the way JavaScript's String(value) does.
struct PageValue {
    enum class Kind { Undefined, Null, Boolean, Number, String, Other };
    Kind kind = Kind::Undefined;
    bool boolean = false;
    double number = 0.0;
    std::string text;
};

// The page action a result of consumeAction() stands for: nothing for null,
// undefined, "", false and the number zero; any other value's text form,
// unchanged (no trimming, no change of case).
std::optional<std::string> page_action_from_value(const PageValue& value);

// The game's access to the page-global objects. Each call looks the object up
// afresh; nothing of the page is kept between calls.
class PageObjects {
public:
    virtual ~PageObjects() = default;
    // Whether __viltaGameUi is defined now.
    virtual bool game_ui_present() = 0;
    // __viltaGameUi.setState(json); false when the object is missing or the call threw.
    virtual bool set_state(const std::string& json) = 0;
    // What __viltaGameUi.consumeAction() gave; nothing when the object is
    // missing or the call threw.
    virtual std::optional<PageValue> consume_action() = 0;
    // __viltaGameUi.focusCanvas(); a missing object or a throw is ignored.
    virtual void focus_canvas() = 0;
};

// The real page (browser build only; defined in web_dom_overlay_web.cpp).
std::unique_ptr<PageObjects> make_browser_page_objects();

class BrowserOverlayBridge {
public:
    explicit BrowserOverlayBridge(std::unique_ptr<PageObjects> page);

    // Gives the keyboard focus to the canvas.
    void focus();
    // The page action to carry out, exactly as the page gave it, or nothing.
    std::optional<std::string> consume_action();
    // Hands the payload's JSON text to the page when it differs from the last
    // one handed over. Nothing is encoded or remembered while the page object
    // is missing; a text is remembered before the call, so a failing call is
    // not repeated for the same text.
    void sync(const StatePayload& payload);

    // The last JSON text handed over; nothing before the first.
    std::optional<std::string> _cache;

private:
    std::unique_ptr<PageObjects> page_;
};

// --- the overlay on the controller ----------------------------------------------

// The six screen operations for the browser: the menu is the page's, the
// other five are recorded into the capture record; nothing is drawn.
class RecordingRenderer : public ScreenRenderer {
public:
    explicit RecordingRenderer(OverlayCapture& capture) : capture_(capture) {}

    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;

private:
    OverlayCapture& capture_;
};

// Everything the installation attaches to one controller, for its lifetime:
// the bridge, the capture record, the recording renderer, and the steps
// around the plain update and draw.
class WebDomOverlay : public FrameHooks {
public:
    WebDomOverlay(std::string bundle, std::unique_ptr<PageObjects> page);

    // Wrapped update: one page action, carried out, before the plain update.
    void before_update(ChoiceGame& game) override;
    // Wrapped draw: a fresh capture record and no content blocks before the
    // plain draw; the payload built and handed over after it.
    void before_draw(ChoiceGame& game) override;
    void after_draw(ChoiceGame& game) override;

    BrowserOverlayBridge& bridge() { return bridge_; }
    RecordingRenderer& renderer() { return renderer_; }
    const std::string& bundle() const { return bundle_; }

    OverlayCapture _vilta_overlay_capture;

private:
    std::string bundle_;
    BrowserOverlayBridge bridge_;
    RecordingRenderer renderer_;
};

// The overlay installed on a controller, or null.
WebDomOverlay* web_dom_overlay_of(const ChoiceGame& game);

// Installs the overlay on the controller with the given page access: the
// recording renderer in place of the screen renderer, content blocks
// recorded, the wrapped update and draw. Gives back the installed overlay.
WebDomOverlay& install_web_dom_overlay(ChoiceGame& game, const std::string& bundle,
                                       std::unique_ptr<PageObjects> page);
// The browser build's installation on the real page. Outside the browser
// build it changes nothing. Gives back the same controller.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, const std::string& bundle);

// --- page actions -----------------------------------------------------------------

// Carries out one page action, matched exactly: "start" in MENU, "next" in
// LEVEL_COMPLETE, "menu" in LEVEL_COMPLETE, GAME_COMPLETE and LICENSE. The
// canvas gets the keyboard focus after an action that was carried out;
// anything else is ignored and leaves the focus alone.
void _handle_action(ChoiceGame& game, const std::optional<std::string>& action, BrowserOverlayBridge& bridge);
// The fields a new game from the page starts from.
void _reset_start_fields(ChoiceGame& game);
// Back to the menu; a game left between levels is recorded as stopped.
void _go_menu(ChoiceGame& game);
// The next level, as after the level-complete screen.
void _advance_level(ChoiceGame& game);

// --- frame pacing -------------------------------------------------------------------

// Caps the browser's frame callbacks (one per display refresh, which may be
// faster than 60 Hz) at a number of frames per second: a callback that comes
// too early is skipped. Times are in milliseconds.
class FramePacer {
public:
    explicit FramePacer(int fps);
    // Whether a frame should run at this time; counts it when it does.
    bool should_run(double now_ms);

private:
    double interval_ms_;
    std::optional<double> next_due_ms_;
};

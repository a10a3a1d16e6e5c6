// The browser build's page overlay.
//
// In the browser a web page hosts the game's canvas and lays its own
// elements over it: the start menu, the status bar, the feedback message
// (the toast), the dialogs and the texts of the question board. This unit is
// the game's side of that arrangement:
//   - a RecordingRenderer takes the place of the screen renderer: it draws
//     the shapes of the play screen onto the canvas and records what the
//     page is to show over them, once per composed frame;
//   - after every draw the state payload (a JSON text) is built from that
//     record and handed to the page when it changed;
//   - at the start of every update at most one page action ("start", "next",
//     "menu") is collected and handed to the game flow.
//
// The page is reached only through PageObjects, so that everything here runs
// and is tested natively against a fake page; the real one, which looks up
// the page-global object __viltaGameUi by name at every use, lives in
// platform_web.cpp and is built only for the browser.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "choice_engine.h"
#include "ui.h"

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

// "#rrggbb" in lowercase hexadecimal, as the page's styles take colours.
std::string css_color(Color value);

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

// What the recording renderer saw while the last frame was composed; it
// starts afresh with every composed frame.
struct OverlayCapture {
    std::optional<HudRecord> hud;
    std::string toast;
    std::optional<DialogRecord> modal;
    std::vector<ContentBlock> blocks;  // the board's texts, prompt first
    int focus = -1;                    // the answer under the focus ring; -1 for none
};

// The three dialogs, with their texts from the title's table.
DialogRecord level_complete_dialog(const TextSource& texts, const std::vector<std::string>& summary_lines);
DialogRecord game_complete_dialog(const TextSource& texts, const std::vector<std::string>& summary_lines = {});
DialogRecord guide_dialog(const TextSource& texts);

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
    int focusIndex = -1;  // the answer under the focus ring while the play screen shows; -1 otherwise
};

// States in which the play screen is shown (PLAYING and FEEDBACK).
bool is_active_state(const std::string& state);

// The payload of a frame in `state` from what its composition recorded
// (`capture` may be null: nothing recorded). Changes nothing.
StatePayload build_payload(const TextSource& texts, const std::string& state, const OverlayCapture* capture);

// --- JSON text --------------------------------------------------------------------
// One line, ", " between members and elements, ": " after keys, nothing else
// between tokens; ASCII only.

// A JSON string literal for UTF-8 text: \" \\ \n \r \t \b \f, \u00xx for the
// other control characters and DEL, \uxxxx (lowercase) for everything beyond
// ASCII, a surrogate pair beyond U+FFFF. Each malformed UTF-8 sequence
// becomes one U+FFFD.
std::string json_quote(const std::string& utf8);
// The shortest decimal that reads back as the same double (1.25, 1.15);
// null for a value JSON cannot hold.
std::string json_number(double value);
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
    const std::optional<std::string>& last_sent() const { return last_sent_; }

private:
    std::unique_ptr<PageObjects> page_;
    std::optional<std::string> last_sent_;
};

// --- the overlay on the controller ----------------------------------------------

// The screen operations for the browser: the menu is the page's, the play
// screen's shapes are drawn onto the canvas, and everything with text is
// recorded into the capture record for the page.
class RecordingRenderer : public ScreenRenderer {
public:
    // `play` draws the board and the buttons and fits the prompt's size.
    RecordingRenderer(OverlayCapture& capture, const TextSource& texts, const TitleConstants& constants,
                      PlayScreen& play);

    void begin_frame(SDL_Surface* screen) override;
    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_play(const PlayView& play) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;

private:
    // Records a block; an empty text is never recorded.
    void add_block(const ContentBlock& block);

    OverlayCapture& capture_;
    const TextSource& texts_;
    TitleConstants constants_;
    PlayScreen& play_;
    SDL_Surface* screen_ = nullptr;
};

// The page action's input for the game flow: "start", "next", "menu" and
// "choose:N" (an answer button, N in decimal digits), matched exactly;
// nothing for anything else.
std::optional<Input> page_action_input(const std::string& action);

// Everything the installation attaches to one controller, for its lifetime:
// the bridge, the capture record, the recording renderer, and the steps
// around the plain update and draw.
class WebDomOverlay : public FrameHooks {
public:
    WebDomOverlay(ChoiceGame& game, std::string bundle, std::unique_ptr<PageObjects> page);

    // One page action, handed to the game flow, before the plain update; the
    // canvas gets the keyboard focus after an action that was carried out.
    void before_update(ChoiceGame& game) override;
    // The payload of the frame on screen, handed over when it changed.
    void after_draw(ChoiceGame& game) override;

    BrowserOverlayBridge& bridge() { return bridge_; }
    RecordingRenderer& renderer() { return renderer_; }
    const OverlayCapture& capture() const { return capture_; }
    const std::string& bundle() const { return bundle_; }

private:
    std::string bundle_;
    BrowserOverlayBridge bridge_;
    OverlayCapture capture_;
    RecordingRenderer renderer_;
};

// Installs the overlay on the controller with the given page access: the
// recording renderer in place of the screen renderer, and the steps around
// update and draw. Gives back the installed overlay.
WebDomOverlay& install_web_dom_overlay(ChoiceGame& game, const std::string& bundle,
                                       std::unique_ptr<PageObjects> page);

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

// The game's side of the browser page: the page-global objects reached
// through PageObjects (a fake page in the tests, the real one in
// platform_web.cpp), the bridge that hands the page the payload's JSON text
// when it changed and takes its actions, and what each action means to the
// game flow.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game_flow.h"
#include "state_payload.h"

namespace larnivo {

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

// The real page (browser build only; defined in platform_web.cpp).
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

// The page action's input for the game flow: "start", "next", "menu",
// "choose:N" (an answer button, N in decimal digits) and "title:<id>" (the
// page's chooser; an id of lower-case ASCII letters, digits and '_'),
// matched exactly; nothing for anything else.
std::optional<Input> page_action_input(const std::string& action);

}  // namespace larnivo

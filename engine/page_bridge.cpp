// The page's objects, the bridge and the page actions.
#include "page_bridge.h"

namespace larnivo {

// --- bridge -------------------------------------------------------------------------

std::optional<std::string> page_action_from_value(const PageValue& value) {
    using Kind = PageValue::Kind;
    switch (value.kind) {
        case Kind::Undefined:
        case Kind::Null:
            return std::nullopt;
        case Kind::Boolean:
            if (!value.boolean) return std::nullopt;
            break;
        case Kind::Number:
            if (value.number == 0.0) return std::nullopt;  // -0 as well; NaN is not zero
            break;
        case Kind::String:
            if (value.text.empty()) return std::nullopt;
            break;
        case Kind::Other:
            break;
    }
    return value.text;
}

BrowserOverlayBridge::BrowserOverlayBridge(std::unique_ptr<PageObjects> page) : page_(std::move(page)) {}

void BrowserOverlayBridge::focus() {
    if (page_ && page_->game_ui_present()) page_->focus_canvas();
}

std::optional<std::string> BrowserOverlayBridge::consume_action() {
    if (!page_ || !page_->game_ui_present()) return std::nullopt;
    const std::optional<PageValue> result = page_->consume_action();
    if (!result) return std::nullopt;
    return page_action_from_value(*result);
}

void BrowserOverlayBridge::sync(const StatePayload& payload) {
    if (!page_ || !page_->game_ui_present()) return;
    std::string text = encode_state_payload(payload);
    if (last_sent_ && *last_sent_ == text) return;
    // Remembered before the call: a page that fails on a text is not offered
    // the same text again on every frame.
    last_sent_ = std::move(text);
    page_->set_state(*last_sent_);
}

// --- page actions ---------------------------------------------------------------------

std::optional<Input> page_action_input(const std::string& action) {
    if (action == "start") return Input{InputKind::PageStart};
    if (action == "next") return Input{InputKind::PageNext};
    if (action == "menu") return Input{InputKind::PageMenu};
    // "choose:N": the answer button N, with N one or two decimal digits.
    const std::string prefix = "choose:";
    if (action.compare(0, prefix.size(), prefix) == 0) {
        const std::string digits = action.substr(prefix.size());
        if (digits.empty() || digits.size() > 2) return std::nullopt;
        for (const char c : digits)
            if (c < '0' || c > '9') return std::nullopt;
        Input in{InputKind::PageChoose};
        in.option = std::stoi(digits);
        return in;
    }
    // "title:<id>": the page's chooser chose a title; an id is lower-case
    // ASCII letters, digits and '_', at most 32 of them.
    const std::string title_prefix = "title:";
    if (action.compare(0, title_prefix.size(), title_prefix) == 0) {
        const std::string id = action.substr(title_prefix.size());
        if (id.empty() || id.size() > 32) return std::nullopt;
        for (const char c : id)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return std::nullopt;
        Input in{InputKind::PageTitle};
        in.title = id;
        return in;
    }
    return std::nullopt;
}

}  // namespace larnivo

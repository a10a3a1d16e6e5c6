// The browser build's page overlay: dialogs, payload, JSON text, bridge,
// recording renderer, page actions and frame pacing. Everything here is
// portable; only the page access itself is browser-specific.
#include "web_dom_overlay.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "../shared/json_writer.h"


// --- dialogs ------------------------------------------------------------------------

DialogRecord _capture_level_complete(const std::vector<std::string>& summary_lines) {
    DialogRecord d;
    d.modalKicker = "ROUND CLEAR";
    d.modalTitle = "단계를 마쳤습니다";
    d.modalBody = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
    d.modalLines = summary_lines;
    d.primaryAction = "next";
    d.primaryLabel = "다음 단계";
    d.secondaryAction = "menu";
    d.secondaryLabel = "메인으로";
    return d;
}

DialogRecord _capture_game_complete(const std::vector<std::string>& summary_lines) {
    DialogRecord d;
    d.modalKicker = "COMPLETE";
    d.modalTitle = "모든 단계를 마쳤습니다";
    d.modalBody = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.";
    d.modalLines = summary_lines;
    d.primaryAction = "menu";
    d.primaryLabel = "메인으로";
    return d;
}

DialogRecord _capture_license() {
    DialogRecord d;
    d.modalKicker = "GUIDE";
    d.modalTitle = "게임 안내";
    d.modalBody = "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.";
    d.primaryAction = "menu";
    d.primaryLabel = "메인으로";
    return d;
}

// --- payload ------------------------------------------------------------------------

bool is_active_state(const std::string& state) {
    using namespace GAME_STATES;
    return state != MENU && state != LEVEL_COMPLETE && state != GAME_COMPLETE && state != LICENSE;
}

StatePayload _build_payload(const std::string& state, const OverlayCapture* capture,
                            const std::vector<ContentBlock>& blocks) {
    using namespace GAME_STATES;
    static const OverlayCapture kEmptyCapture;
    const OverlayCapture& cap = capture ? *capture : kEmptyCapture;
    const bool active = is_active_state(state);

    // The draw of these states records its dialog; should it not have, the
    // state's own dialog keeps the page right.
    std::optional<DialogRecord> modal = cap.modal;
    if (!modal) {
        if (state == LICENSE) modal = _capture_license();
        else if (state == GAME_COMPLETE) modal = _capture_game_complete();
        else if (state == LEVEL_COMPLETE) modal = _capture_level_complete({});
    }
    const HudRecord hud = cap.hud.value_or(HudRecord{});

    StatePayload p;
    p.menuVisible = state == MENU;
    p.hudVisible = active;
    p.modalVisible = modal.has_value();
    p.blockPointer = state == MENU || modal.has_value();
    p.leftLines = hud.left_lines;
    p.rightLines = hud.right_lines;
    p.centerLine = hud.center_line;
    if (active) {
        p.contentBlocks = blocks;
        p.toastText = cap.toast;
    }
    if (modal) p.dialog = *modal;
    return p;
}

StatePayload _build_payload(const ChoiceGame& game) {
    const WebDomOverlay* overlay = web_dom_overlay_of(game);
    std::vector<ContentBlock> blocks;
    if (is_active_state(game.state)) {
        // A list that cannot be copied leaves the page without texts for one
        // frame rather than ending the game.
        try {
            blocks = game._build_web_content_blocks();
        } catch (const std::exception&) {
            blocks.clear();
        }
    }
    return _build_payload(game.state, overlay ? &overlay->_vilta_overlay_capture : nullptr, blocks);
}

// --- JSON text ----------------------------------------------------------------------

namespace {

template <typename T>
void append_array(std::string& out, const std::vector<T>& items, std::string (*encode)(const T&)) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += encode(items[i]);
    }
    out += ']';
}

std::string quote_item(const std::string& s) { return json_quote(s); }

void member(std::string& out, const char* key, const std::string& encoded_value) {
    if (out.size() > 1) out += ", ";
    out += '"';
    out += key;
    out += "\": ";
    out += encoded_value;
}

std::string json_bool(bool b) { return b ? "true" : "false"; }
std::string json_int(int v) { return std::to_string(v); }

std::string string_array(const std::vector<std::string>& items) {
    std::string out;
    append_array(out, items, &quote_item);
    return out;
}

}  // namespace

std::string encode_content_block(const ContentBlock& b) {
    std::string out = "{";
    member(out, "x", json_int(b.rect.x));
    member(out, "y", json_int(b.rect.y));
    member(out, "w", json_int(b.rect.width));
    member(out, "h", json_int(b.rect.height));
    member(out, "text", json_quote(b.text));
    member(out, "fontSize", json_int(b.fontSize));
    member(out, "fontWeight", json_int(b.fontWeight));
    member(out, "color", json_quote(b.color));
    member(out, "paddingX", json_int(b.paddingX));
    member(out, "paddingY", json_int(b.paddingY));
    member(out, "lineHeight", json_number(b.lineHeight));
    out += '}';
    return out;
}

std::string encode_state_payload(const StatePayload& p) {
    std::string blocks;
    append_array(blocks, p.contentBlocks, &encode_content_block);

    std::string out = "{";
    member(out, "menuVisible", json_bool(p.menuVisible));
    member(out, "hudVisible", json_bool(p.hudVisible));
    member(out, "modalVisible", json_bool(p.modalVisible));
    member(out, "blockPointer", json_bool(p.blockPointer));
    member(out, "leftLines", string_array(p.leftLines));
    member(out, "rightLines", string_array(p.rightLines));
    member(out, "centerLine", json_quote(p.centerLine));
    member(out, "contentBlocks", blocks);
    member(out, "toastText", json_quote(p.toastText));
    member(out, "modalKicker", json_quote(p.dialog.modalKicker));
    member(out, "modalTitle", json_quote(p.dialog.modalTitle));
    member(out, "modalBody", json_quote(p.dialog.modalBody));
    member(out, "modalLines", string_array(p.dialog.modalLines));
    member(out, "primaryAction", json_quote(p.dialog.primaryAction));
    member(out, "primaryLabel", json_quote(p.dialog.primaryLabel));
    member(out, "secondaryAction", json_quote(p.dialog.secondaryAction));
    member(out, "secondaryLabel", json_quote(p.dialog.secondaryLabel));
    out += '}';
    return out;
}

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
    if (_cache && *_cache == text) return;
    // Remembered before the call: a page that fails on a text is not offered
    // the same text again on every frame.
    _cache = std::move(text);
    page_->set_state(*_cache);
}

// --- recording renderer --------------------------------------------------------------

void RecordingRenderer::draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                                     const std::vector<std::string>& right_lines) {
    capture_.hud = HudRecord{left_lines, center_line, right_lines};
}

void RecordingRenderer::draw_feedback(const std::string& text, Color) { capture_.toast = text; }

void RecordingRenderer::draw_level_complete(const std::vector<std::string>& summary_lines, bool) {
    capture_.modal = _capture_level_complete(summary_lines);
}

void RecordingRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    capture_.modal = _capture_game_complete(summary_lines);
}

void RecordingRenderer::draw_license(int) { capture_.modal = _capture_license(); }

// --- overlay --------------------------------------------------------------------------

WebDomOverlay::WebDomOverlay(std::string bundle, std::unique_ptr<PageObjects> page)
    : bundle_(std::move(bundle)), bridge_(std::move(page)), renderer_(_vilta_overlay_capture) {}

void WebDomOverlay::before_update(ChoiceGame& game) { _handle_action(game, bridge_.consume_action(), bridge_); }

void WebDomOverlay::before_draw(ChoiceGame& game) {
    _vilta_overlay_capture = OverlayCapture{};
    game._reset_web_content_blocks();
}

void WebDomOverlay::after_draw(ChoiceGame& game) { bridge_.sync(_build_payload(game)); }

WebDomOverlay* web_dom_overlay_of(const ChoiceGame& game) { return dynamic_cast<WebDomOverlay*>(game.frame_hooks()); }

WebDomOverlay& install_web_dom_overlay(ChoiceGame& game, const std::string& bundle,
                                       std::unique_ptr<PageObjects> page) {
    auto overlay = std::make_unique<WebDomOverlay>(bundle, std::move(page));
    WebDomOverlay& installed = *overlay;
    game.set_records_web_content(true);
    game.set_screen_renderer(&installed.renderer());
    game.set_frame_hooks(std::move(overlay));
    return installed;
}

ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, const std::string& bundle) {
#ifdef __EMSCRIPTEN__
    install_web_dom_overlay(game, bundle, make_browser_page_objects());
#else
    (void)bundle;
#endif
    return game;
}

// --- page actions ---------------------------------------------------------------------

void _handle_action(ChoiceGame& game, const std::optional<std::string>& action, BrowserOverlayBridge& bridge) {
    using namespace GAME_STATES;
    if (!action) return;
    const std::string& a = *action;
    const std::string& state = game.state;
    if (a == "start" && state == MENU) {
        _reset_start_fields(game);
        game.start_level(0);
    } else if (a == "next" && state == LEVEL_COMPLETE) {
        _advance_level(game);
    } else if (a == "menu" && (state == LEVEL_COMPLETE || state == GAME_COMPLETE || state == LICENSE)) {
        _go_menu(game);
    } else {
        return;
    }
    bridge.focus();
}

void _reset_start_fields(ChoiceGame& game) {
    game.total_score = 0;
    game.total_trials = 0;
    game.license_scroll_offset = 0;
    game.summary_lines.clear();
    game.feedback_text.clear();
    game.feedback_timer = 0;
}

void _go_menu(ChoiceGame& game) {
    using namespace GAME_STATES;
    if (game.state != MENU && game.state != GAME_COMPLETE) {
        try {
            game._finish_session("stopped");
        } catch (const std::exception&) {
            // The way back to the menu must not fail; the next game opens a
            // session of its own.
            game.session_active = false;
        }
    }
    game.license_scroll_offset = 0;
    game.feedback_text.clear();
    game.feedback_timer = 0;
    game.summary_lines.clear();
    game.state = MENU;
}

void _advance_level(ChoiceGame& game) {
    game.level_manager->next_level();
    game.start_level(game.level_manager->current_level());
}

// --- frame pacing -----------------------------------------------------------------------

FramePacer::FramePacer(int fps) : interval_ms_(1000.0 / (fps > 0 ? fps : 1)) {}

bool FramePacer::should_run(double now_ms) {
    // Refresh times jitter; a frame up to a quarter interval early still
    // runs. The due time moves on by whole intervals, so the average rate
    // stays at or below the cap whatever the display's refresh rate.
    const double slack = interval_ms_ / 4;
    if (!next_due_ms_ || now_ms >= *next_due_ms_ + interval_ms_) {
        // First frame, or far behind (a hidden tab): start afresh, no burst.
        next_due_ms_ = now_ms + interval_ms_;
        return true;
    }
    if (now_ms < *next_due_ms_ - slack) return false;
    *next_due_ms_ += interval_ms_;
    return true;
}

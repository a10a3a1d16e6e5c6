// The browser build's page overlay: dialogs, payload, JSON text, bridge,
// recording renderer, page actions and frame pacing. Everything here is
// portable; only the page access itself is browser-specific.
#include "web_dom_overlay.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The page's text boxes over the board, in pixels, and their line heights.
constexpr int kPromptPaddingX = 16;
constexpr int kPromptPaddingY = 10;
constexpr double kPromptLineHeight = 1.25;
constexpr int kOptionPaddingX = 14;
constexpr int kOptionPaddingY = 8;
constexpr double kOptionLineHeight = 1.15;
constexpr int kTextWeight = 800;

}  // namespace

std::string css_color(Color value) {
    static const char* hex = "0123456789abcdef";
    std::string s = "#";
    for (std::uint8_t v : {value.r, value.g, value.b}) {
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

// --- dialogs ------------------------------------------------------------------------

DialogRecord level_complete_dialog(const TextSource& t, const std::vector<std::string>& summary_lines) {
    DialogRecord d;
    d.modalKicker = t.get_text("dialog_level_kicker");
    d.modalTitle = t.get_text("dialog_level_title");
    d.modalBody = t.get_text("dialog_level_body");
    d.modalLines = summary_lines;
    d.primaryAction = "next";
    d.primaryLabel = t.get_text("dialog_next");
    d.secondaryAction = "menu";
    d.secondaryLabel = t.get_text("dialog_menu");
    return d;
}

DialogRecord game_complete_dialog(const TextSource& t, const std::vector<std::string>& summary_lines) {
    DialogRecord d;
    d.modalKicker = t.get_text("dialog_game_kicker");
    d.modalTitle = t.get_text("dialog_game_title");
    d.modalBody = t.get_text("dialog_game_body");
    d.modalLines = summary_lines;
    d.primaryAction = "menu";
    d.primaryLabel = t.get_text("dialog_menu");
    return d;
}

DialogRecord guide_dialog(const TextSource& t) {
    DialogRecord d;
    d.modalKicker = t.get_text("dialog_guide_kicker");
    d.modalTitle = t.get_text("dialog_guide_title");
    d.modalBody = t.get_text("dialog_guide_body");
    d.primaryAction = "menu";
    d.primaryLabel = t.get_text("dialog_menu");
    return d;
}

// --- payload ------------------------------------------------------------------------

bool is_active_state(const std::string& state) {
    using namespace GAME_STATES;
    return state != MENU && state != LEVEL_COMPLETE && state != GAME_COMPLETE && state != LICENSE;
}

StatePayload build_payload(const TextSource& texts, const std::string& state, const OverlayCapture* capture) {
    using namespace GAME_STATES;
    static const OverlayCapture kEmptyCapture;
    const OverlayCapture& cap = capture ? *capture : kEmptyCapture;
    const bool active = is_active_state(state);

    // The draw of these states records its dialog; should it not have, the
    // state's own dialog keeps the page right.
    std::optional<DialogRecord> modal = cap.modal;
    if (!modal) {
        if (state == LICENSE) modal = guide_dialog(texts);
        else if (state == GAME_COMPLETE) modal = game_complete_dialog(texts);
        else if (state == LEVEL_COMPLETE) modal = level_complete_dialog(texts, {});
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
        p.contentBlocks = cap.blocks;
        p.toastText = cap.toast;
    }
    if (modal) p.dialog = *modal;
    if (active) p.focusIndex = cap.focus;
    return p;
}

// --- JSON text ----------------------------------------------------------------------

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

void append_u_escape(std::string& out, std::uint32_t unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    out += hex[(unit >> 12) & 15];
    out += hex[(unit >> 8) & 15];
    out += hex[(unit >> 4) & 15];
    out += hex[unit & 15];
}

void append_code_point(std::string& out, std::uint32_t cp) {
    switch (cp) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        default: break;
    }
    if (cp >= 0x20 && cp <= 0x7E) {
        out += static_cast<char>(cp);
    } else if (cp <= 0xFFFF) {
        append_u_escape(out, cp);
    } else {
        const std::uint32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + (v >> 10));
        append_u_escape(out, 0xDC00 + (v & 0x3FF));
    }
}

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

std::string json_quote(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            append_code_point(out, c);
            ++i;
            continue;
        }
        // Well-formed sequences only (no overlong forms, no surrogates, at
        // most U+10FFFF); each maximal ill-formed part is one U+FFFD.
        std::size_t length = 0;
        std::uint32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            append_code_point(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < length; ++k) {
            if (i + k >= n) break;
            const auto d = static_cast<unsigned char>(utf8[i + k]);
            const unsigned char first = k == 1 ? lo : 0x80;
            const unsigned char last = k == 1 ? hi : 0xBF;
            if (d < first || d > last) break;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (k < length) {
            append_code_point(out, kReplacement);
            i += k;
            continue;
        }
        append_code_point(out, cp);
        i += length;
    }
    out += '"';
    return out;
}

std::string json_number(double value) {
    if (!std::isfinite(value)) return "null";
    char buf[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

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
    member(out, "focusIndex", json_int(p.focusIndex));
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
    if (last_sent_ && *last_sent_ == text) return;
    // Remembered before the call: a page that fails on a text is not offered
    // the same text again on every frame.
    last_sent_ = std::move(text);
    page_->set_state(*last_sent_);
}

// --- recording renderer --------------------------------------------------------------

RecordingRenderer::RecordingRenderer(OverlayCapture& capture, const TextSource& texts,
                                     const TitleConstants& constants, PlayScreen& play)
    : capture_(capture), texts_(texts), constants_(constants), play_(play) {}

void RecordingRenderer::begin_frame(SDL_Surface* screen) {
    screen_ = screen;
    capture_ = OverlayCapture{};
}

void RecordingRenderer::draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                                     const std::vector<std::string>& right_lines) {
    capture_.hud = HudRecord{left_lines, center_line, right_lines};
}

void RecordingRenderer::draw_play(const PlayView& play) {
    capture_.focus = play.focus >= 0 && play.focus < static_cast<int>(play.layout.options.size()) ? play.focus : -1;
    // The canvas keeps the board, the buttons and the focus ring; the page
    // draws the prompt and the labels over them in the same face.
    if (screen_) play_.draw(screen_, play, false);
    const std::string black = css_color(constants_.colors.BLACK);
    add_block(ContentBlock{play.layout.prompt, play.prompt, play_.fitted_size(play.layout.prompt, play.prompt),
                           kTextWeight, black, kPromptPaddingX, kPromptPaddingY, kPromptLineHeight});
    const std::vector<Rect>& rects = play.layout.options;
    for (std::size_t i = 0; i < rects.size() && i < play.options.size(); ++i)
        add_block(ContentBlock{rects[i], play.options[i], constants_.font_size_medium, kTextWeight, black,
                               kOptionPaddingX, kOptionPaddingY, kOptionLineHeight});
}

void RecordingRenderer::add_block(const ContentBlock& block) {
    if (!block.text.empty()) capture_.blocks.push_back(block);
}

void RecordingRenderer::draw_feedback(const std::string& text, Color) { capture_.toast = text; }

void RecordingRenderer::draw_level_complete(const std::vector<std::string>& summary_lines, bool) {
    capture_.modal = level_complete_dialog(texts_, summary_lines);
}

void RecordingRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    capture_.modal = game_complete_dialog(texts_, summary_lines);
}

void RecordingRenderer::draw_license(int) { capture_.modal = guide_dialog(texts_); }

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
    return std::nullopt;
}

// --- overlay --------------------------------------------------------------------------

WebDomOverlay::WebDomOverlay(ChoiceGame& game, std::string bundle, std::unique_ptr<PageObjects> page)
    : bundle_(std::move(bundle)),
      bridge_(std::move(page)),
      renderer_(capture_, game.texts(), game.constants(), game.ui_renderer().play_screen()) {}

void WebDomOverlay::before_update(ChoiceGame& game) {
    const std::optional<std::string> action = bridge_.consume_action();
    if (!action) return;
    const std::optional<Input> input = page_action_input(*action);
    if (input && game.handle_input(*input)) bridge_.focus();
}

void WebDomOverlay::after_draw(ChoiceGame& game) {
    bridge_.sync(build_payload(game.texts(), game.fields().state, &capture_));
}

WebDomOverlay& install_web_dom_overlay(ChoiceGame& game, const std::string& bundle,
                                       std::unique_ptr<PageObjects> page) {
    auto overlay = std::make_unique<WebDomOverlay>(game, bundle, std::move(page));
    WebDomOverlay& installed = *overlay;
    game.set_screen_renderer(&installed.renderer());
    game.set_frame_hooks(std::move(overlay));
    return installed;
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

// The state payload and its JSON text.
#include "state_payload.h"

#include <optional>

#include "../shared/json_writer.h"
#include "game_flow.h"

namespace larnivo {

// --- payload ------------------------------------------------------------------------

bool is_active_state(const std::string& state) {
    using namespace GAME_STATES;
    // Works by exclusion: a state string not listed here counts as active, even an unknown or
    // empty one. A new state without a play screen must be added to this list, or build_payload
    // will show the HUD, blocks and toast for it.
    return state != MENU && state != LEVEL_COMPLETE && state != GAME_COMPLETE && state != LICENSE &&
           state != RECORDS;
}

SessionStatus session_status(const SessionLogger& log) {
    SessionStatus status;
    // Both conditions must hold before the start time is dereferenced below; otherwise the default
    // status goes back, closed, with zeros and an empty text.
    if (!log.active() || !log.started_at()) return status;
    status.open = true;
    status.correct = log.count(SessionCounter::CorrectActions);
    status.wrong = log.count(SessionCounter::WrongActions);
    status.startedAt = format_local_seconds(*log.started_at());
    return status;
}

StatePayload build_payload(const TextSource& texts, const std::string& state, const OverlayCapture* capture,
                           const SessionStatus& session, const std::string& title) {
    using namespace GAME_STATES;
    // A null capture is read through this shared empty one, so the code below needs no null
    // checks. Being static, it outlives the reference bound to it.
    static const OverlayCapture kEmptyCapture;
    const OverlayCapture& cap = capture ? *capture : kEmptyCapture;
    const bool active = is_active_state(state);

    // The draw of these states records its dialog; should it not have, the
    // state's own dialog keeps the page right.
    std::optional<DialogRecord> modal = cap.modal;
    // A recorded dialog wins; the fallback fills in only for these three states. In any other
    // state without a recorded dialog, modal stays empty and modalVisible is false.
    if (!modal) {
        if (state == LICENSE) modal = guide_dialog(texts);
        else if (state == GAME_COMPLETE) modal = game_complete_dialog(texts);
        else if (state == LEVEL_COMPLETE) modal = level_complete_dialog(texts, {});
    }
    // The HUD lines are copied in every state, unlike the blocks and toast; outside play only
    // hudVisible tells the page not to show them.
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
    // Outside play the member keeps its default of -1, whatever the capture holds.
    if (active) p.focusIndex = cap.focus;
    p.session = session;
    p.title = title;
    return p;
}

// --- JSON text ----------------------------------------------------------------------

namespace {

// T is deduced from the vector and from the function pointer, so the encoder must have exactly
// this signature. Each encoder returns finished JSON, which is appended unescaped; an empty vector
// gives [].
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

// Expects out to start with its opening brace: a length of 1 means no member yet, so no comma.
// From "{", adding x as 3 and then y as 4 gives {"x": 3, "y": 4. The key is written unescaped, and
// the value must already be JSON.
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

std::string encode_session_status(const SessionStatus& s) {
    std::string out = "{";
    member(out, "open", json_bool(s.open));
    // The counts are 64-bit, so they bypass json_int, whose int parameter could narrow them.
    member(out, "correct", std::to_string(s.correct));
    member(out, "wrong", std::to_string(s.wrong));
    member(out, "startedAt", json_quote(s.startedAt));
    out += '}';
    return out;
}

std::string encode_state_payload(const StatePayload& p) {
    // Built beforehand because member takes a finished value, not a list to encode.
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
    // The dialog is flattened into the top-level object, whereas session below is nested. Without
    // a dialog these keys are still written, with the default record's values.
    member(out, "modalKicker", json_quote(p.dialog.modalKicker));
    member(out, "modalTitle", json_quote(p.dialog.modalTitle));
    member(out, "modalBody", json_quote(p.dialog.modalBody));
    member(out, "modalLines", string_array(p.dialog.modalLines));
    member(out, "primaryAction", json_quote(p.dialog.primaryAction));
    member(out, "primaryLabel", json_quote(p.dialog.primaryLabel));
    member(out, "secondaryAction", json_quote(p.dialog.secondaryAction));
    member(out, "secondaryLabel", json_quote(p.dialog.secondaryLabel));
    member(out, "focusIndex", json_int(p.focusIndex));
    member(out, "session", encode_session_status(p.session));
    member(out, "title", json_quote(p.title));
    out += '}';
    return out;
}

}  // namespace larnivo

// The overlay on the controller: the recording renderer installed, one page
// action before the update, the payload after the draw.
#include "web_dom_overlay.h"

#include "platform.h"

namespace larnivo {

// --- overlay --------------------------------------------------------------------------

WebDomOverlay::WebDomOverlay(ChoiceGame& game, std::string bundle, std::unique_ptr<PageObjects> page)
    : bundle_(std::move(bundle)),
      bridge_(std::move(page)),
      renderer_(capture_, game.texts(), game.constants(), page_text_measures(game)) {}

void WebDomOverlay::before_update(ChoiceGame& game) {
    const std::optional<std::string> action = bridge_.consume_action();
    if (!action) return;
    const std::optional<Input> input = page_action_input(*action);
    if (!input || !game.handle_input(*input)) return;
    // The reading-aloud switch and 다시 듣기 leave the keyboard focus on the
    // page's button; everything else hands it to the canvas.
    const bool speech = input->kind == InputKind::PageSpeechOn || input->kind == InputKind::PageSpeechOff ||
                        input->kind == InputKind::PageSpeechRepeat;
    if (!speech) bridge_.focus();
}

void WebDomOverlay::after_draw(ChoiceGame& game) {
    bridge_.sync(build_payload(game.texts(), game.fields().state, &capture_, session_status(game.session_log()),
                               game.title_id()));
}

void WebDomOverlay::title_changed(ChoiceGame& game) { renderer_.set_constants(game.constants()); }

WebDomOverlay& install_web_dom_overlay(ChoiceGame& game, const std::string& bundle,
                                       std::unique_ptr<PageObjects> page) {
    auto overlay = std::make_unique<WebDomOverlay>(game, bundle, std::move(page));
    WebDomOverlay& installed = *overlay;
    game.set_screen_renderer(&installed.renderer());
    // The page shows its own chooser of the title and sends its choice.
    game.set_chooser_on_screen(false);
    game.set_frame_hooks(std::move(overlay));
    return installed;
}

}  // namespace larnivo

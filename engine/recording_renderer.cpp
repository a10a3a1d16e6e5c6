// The browser build's screen operations: shapes onto the canvas, texts
// into the record the page shows.
#include "recording_renderer.h"

#include <algorithm>
#include <cstdint>

namespace larnivo {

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

// Each channel gives two digits, the high four bits first, so small values keep their leading
// zero: r 255, g 128, b 10 becomes "#ff800a".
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

// secondaryAction and secondaryLabel stay empty here, so this dialog has a single button, unlike
// the one after a level.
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

// The capture and the text source are held by reference and must outlive the renderer. The
// constants are copied, once here and once handed to the fitter, so set_constants has to update
// both.
RecordingRenderer::RecordingRenderer(OverlayCapture& capture, const TextSource& texts,
                                     const TitleConstants& constants, PromptFitter::MeasureAt measures)
    : capture_(capture), texts_(texts), constants_(constants), measures_(measures), fitter_(constants, measures) {}

// The measured line skip of the small font counts only when it exceeds kGuideLineStepMin, which
// keeps a small face from packing the lines closer.
int RecordingRenderer::guide_line_step() const {
    return std::max(kGuideLineStepMin, measures_(constants_.font_size_small).line_skip());
}

// Must run before the frame's draw calls. Assigning a fresh record through the reference clears
// the caller's own object; without it, blocks would pile up from frame to frame and an old message
// or dialog would stay.
void RecordingRenderer::begin_frame(SDL_Surface* screen) {
    screen_ = screen;
    capture_ = OverlayCapture{};
}

void RecordingRenderer::draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                                     const std::vector<std::string>& right_lines) {
    capture_.hud = HudRecord{left_lines, center_line, right_lines};
}

void RecordingRenderer::draw_play(const PlayView& play) {
    // A focus outside the options is recorded as -1: with four options, 3 is kept while 4 becomes
    // -1. The size is cast to int so that the comparison stays signed.
    capture_.focus = play.focus >= 0 && play.focus < static_cast<int>(play.layout.options.size()) ? play.focus : -1;
    // The canvas keeps the board, the buttons and the focus ring; the page
    // draws the prompt and the labels over them in the same face.
    if (screen_) draw_play_board(screen_, play, constants_.colors);
    const std::string black = css_color(constants_.colors.BLACK);
    // A prompt broken into two lines is recorded with its line break ('\n'),
    // which the page keeps.
    const FittedPrompt& prompt = fitter_.fit(play.layout.prompt, play.prompt);
    // The prompt takes the size the fitter chose for its rectangle, while the options below use
    // the fixed medium size.
    add_block(ContentBlock{play.layout.prompt, prompt.text, prompt.size, kTextWeight, black, kPromptPaddingX,
                           kPromptPaddingY, kPromptLineHeight});
    const std::vector<Rect>& rects = play.layout.options;
    // Stops at the shorter list, so four rectangles with three texts give three blocks and neither
    // list is read past its end.
    for (std::size_t i = 0; i < rects.size() && i < play.options.size(); ++i)
        add_block(ContentBlock{rects[i], play.options[i], constants_.font_size_medium, kTextWeight, black,
                               kOptionPaddingX, kOptionPaddingY, kOptionLineHeight});
}

// Skipping empty texts means a block's position is not an option's index: with an empty prompt,
// the first block is already an option.
void RecordingRenderer::add_block(const ContentBlock& block) {
    if (!block.text.empty()) capture_.blocks.push_back(block);
}

// The colour is dropped and only the text is kept; a second message in the same frame replaces the
// first.
void RecordingRenderer::draw_feedback(const std::string& text, Color) { capture_.toast = text; }

// The last-level flag does not change the record. There is one modal slot, so the last dialog
// drawn in a frame is the one that remains.
void RecordingRenderer::draw_level_complete(const std::vector<std::string>& summary_lines, bool) {
    capture_.modal = level_complete_dialog(texts_, summary_lines);
}

void RecordingRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    capture_.modal = game_complete_dialog(texts_, summary_lines);
}

// The scroll offset is ignored: the guide's whole body goes into the record.
void RecordingRenderer::draw_license(int) { capture_.modal = guide_dialog(texts_); }

}  // namespace larnivo

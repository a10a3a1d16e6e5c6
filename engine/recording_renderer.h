// The browser build's screen operations: the play screen's shapes are drawn
// onto the canvas, and everything with text (the status bar, the message,
// the dialogs and the board's texts) is recorded, once per composed frame,
// for the page to show over the canvas in its own elements.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "play_screen.h"
#include "prompt_fit.h"
#include "title_contract.h"
#include "ui.h"

namespace larnivo {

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

// The screen operations for the browser: the menu is the page's, the play
// screen's shapes are drawn onto the canvas, and everything with text is
// recorded into the capture record for the page.
class RecordingRenderer : public ScreenRenderer {
public:
    // The prompt is fitted with `measures` (by pixel size; each outlives the
    // renderer); the board and the buttons are drawn without any font.
    RecordingRenderer(OverlayCapture& capture, const TextSource& texts, const TitleConstants& constants,
                      PromptFitter::MeasureAt measures);
    // The prompt fitted with the fonts of a play screen, as it fits it.
    RecordingRenderer(OverlayCapture& capture, const TextSource& texts, const TitleConstants& constants,
                      PlayScreen& play)
        : RecordingRenderer(capture, texts, constants,
                            [&play](int size) -> const TextMeasure& { return play.sized_font(size); }) {}

    void begin_frame(SDL_Surface* screen) override;
    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_play(const PlayView& play) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;
    // The page shows its own records view and keeps the key R from the
    // game, so the game's records screen is never shown in the page: the
    // canvas keeps only the background (a press there leads back).
    void draw_records(const RecordsModel&) override {}
    // The guide's line step the game's own renderer would have: from the
    // line skip of the small size.
    int guide_line_step() const override;

    // Another title's constants (its palette; the screen size stays).
    void set_constants(const TitleConstants& constants) {
        constants_ = constants;
        fitter_.set_constants(constants);
    }

private:
    // Records a block; an empty text is never recorded.
    void add_block(const ContentBlock& block);

    OverlayCapture& capture_;
    const TextSource& texts_;
    TitleConstants constants_;
    PromptFitter::MeasureAt measures_;
    PromptFitter fitter_;
    SDL_Surface* screen_ = nullptr;
};

}  // namespace larnivo

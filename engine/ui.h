// Screen renderer: the screens of a frame (menu, status bar, play screen,
// feedback message, level-complete and game-complete screens, guide page),
// and the frame composition that calls them in a fixed order.
//
// ScreenRenderer is the set of drawing operations the composition calls.
// UIRenderer draws them onto the screen surface; the browser build puts a
// recording renderer in its place, which draws the shapes and tells the page
// which texts to show over them.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../shared/font.h"
#include "frame_view.h"
#include "play_screen.h"
#include "records_screen.h"
#include "resources.h"
#include "title_contract.h"

namespace larnivo {

class ScreenRenderer {
public:
    virtual ~ScreenRenderer() = default;
    // Before the first operation of every composed frame, with the surface
    // the frame goes to.
    virtual void begin_frame(SDL_Surface* screen) = 0;
    virtual void draw_menu() = 0;
    virtual void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                              const std::vector<std::string>& right_lines) = 0;
    virtual void draw_play(const PlayView& play) = 0;
    virtual void draw_feedback(const std::string& text, Color color) = 0;
    virtual void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) = 0;
    virtual void draw_game_complete(const std::vector<std::string>& summary_lines) = 0;
    virtual void draw_license(int scroll_offset = 0) = 0;
    virtual void draw_records(const RecordsModel& records) = 0;
    // The menu's button to the chooser of the title to play, and the
    // chooser; the browser's page has a chooser of its own, so by default
    // nothing.
    virtual void draw_title_button(const std::string& /*label*/) {}
    virtual void draw_titles(const TitlesView& /*titles*/) {}
    // The menu's reading-aloud switch showing its state, and its note; the
    // browser's page has a switch of its own, so by default nothing.
    virtual void draw_speech_switch(bool /*on*/, const std::string& /*note*/) {}
    // Players on a shared device, the desktop's alone (the browser's page
    // has players of its own), so by default nothing: the picker, the
    // menu's greeting and P button, the records under a player's heading
    // (by default the title's), and the care worker's screen.
    virtual void draw_players(const PlayersView& /*players*/) {}
    virtual void draw_menu_player(const std::string& /*greeting*/, const std::string& /*button_label*/) {}
    virtual void draw_records_headed(const RecordsModel& records, const std::string& /*heading*/) {
        draw_records(records);
    }
    virtual void draw_admin_screen(const AdminView& /*view*/) {}

    // Where a frame showing `after` can differ from one showing `before`,
    // when that is known to lie within a few rectangles: composing only
    // there (clipped) gives the same pixels as composing the whole frame.
    // Nothing (the default) when the whole frame must be composed.
    virtual std::optional<std::vector<Rect>> changed_areas(const FrameView& /*before*/,
                                                           const FrameView& /*after*/) const {
        return std::nullopt;
    }
    // Distance between the tops of consecutive guide lines, which a finger's
    // drag on the guide scrolls by; 0 for none.
    virtual int guide_line_step() const { return 0; }
};

// The guide's lines are never closer than this, in pixels.
inline constexpr int kGuideLineStepMin = 24;

class UIRenderer : public ScreenRenderer {
public:
    // Keeps both (not owned) and opens the large, medium and small fonts.
    UIRenderer(SDL_Surface* screen, const TextSource& lang, const TitleConstants& constants);

    void set_screen(SDL_Surface* screen) { this->screen = screen; }

    void begin_frame(SDL_Surface* screen) override { set_screen(screen); }
    void draw_menu() override;
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_play(const PlayView& play) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;
    void draw_records(const RecordsModel& records) override;
    void draw_title_button(const std::string& label) override;
    void draw_titles(const TitlesView& titles) override;
    void draw_players(const PlayersView& players) override;
    void draw_menu_player(const std::string& greeting, const std::string& button_label) override;
    void draw_records_headed(const RecordsModel& records, const std::string& heading) override;
    void draw_admin_screen(const AdminView& view) override;
    // On the play screen: the status bar when its score changed, the two
    // answers the focus ring left and reached, and the message's frame
    // where it was and where it is. Any other change: nothing.
    std::optional<std::vector<Rect>> changed_areas(const FrameView& before, const FrameView& after) const override;

    // Another title's constants (its palette; the screen size and type
    // scale stay those the fonts were opened for).
    void set_constants(const TitleConstants& constants);
    void draw_speech_switch(bool on, const std::string& note) override;

    PlayScreen& play_screen() { return *play_; }

    // Where the reading-aloud switch's note stands (its text, the frame
    // around it reaches 36 pixels further across and 20 down).
    Rect speech_note_box(const std::string& note) const;

    // Distance between the tops of consecutive guide lines.
    int guide_line_step() const override;
    // The play screen's status bar, and the frame round a message (its text
    // 36 pixels in across and 20 down).
    Rect top_bar_rect() const;
    Rect feedback_frame(const std::string& text) const;

    SDL_Surface* screen;
    const TextSource& lang;
    TitleConstants constants;
    std::unique_ptr<Font> font_large;
    std::unique_ptr<Font> font_medium;
    std::unique_ptr<Font> font_small;

private:
    std::unique_ptr<PlayScreen> play_;
    std::unique_ptr<RecordsScreen> records_;  // opened on first use: most runs never show it
    void draw_completion(int alpha, const std::string& title_key, int title_dy,
                          const std::vector<std::string>& summary_lines, int lines_dy, const std::string& hint_key,
                          int hint_dy);
};

// The texts of the menu as a run first shows it (reading aloud off), with
// the sizes and colours UIRenderer draws them in: the program renders them
// ahead of need while its window opens. `title_button`: the chooser's
// button is shown (more than one title).
std::vector<DrawnText> first_menu_texts(const TextSource& texts, const TitleConstants& constants, bool title_button);

// Composes the frame the view describes onto `screen`: the background, then
// the state's screens through `renderer`.
void compose_frame(const FrameView& view, ScreenRenderer& renderer, SDL_Surface* screen, Color background);

}  // namespace larnivo

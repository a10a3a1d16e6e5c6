// The records screen: the player's last sessions as a bar chart and a
// summary of this week and the week before, drawn from a RecordsModel.
//
// Every bar stands in a track as tall as all the answers given in its
// session; the filled part is the share of right answers. A session ended
// early is drawn in another colour, hatched, and labelled above its track,
// so it is told apart without colour. Dates stand below the bars, one label
// per day under that day's bars, and the month where it changes. Without
// any session the screen says so in one sentence and how to begin. Nothing
// on it moves and nothing waits: it is drawn the same until the player
// leaves it.
//
// All texts come from the title's text table; placement follows the screen
// size and the fonts' line heights, so any window size lays out alike.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../shared/font.h"
#include "../shared/records_model.h"
#include "title_contract.h"

namespace larnivo {

class RecordsScreen {
public:
    // Opens its fonts (load_ui_font) at the title's small, medium and large
    // sizes; `texts` must outlive the screen.
    RecordsScreen(const TextSource& texts, const TitleConstants& constants);

    // Draws the whole screen, background included.
    void draw(SDL_Surface* screen, const RecordsModel& model) const;
    // The same under another heading (a player's records: "{name} 님의 기록").
    void draw(SDL_Surface* screen, const RecordsModel& model, const std::string& heading) const;

    // Where things stand on a screen of this size; `note` leaves a line
    // under the panel for the note on damaged rows or an unreadable file.
    struct Layout {
        Rect panel;                  // the chart's white panel
        Rect plot;                   // the band the tracks stand in (full height = every answer right)
        int label_top = 0;           // top of the early-end labels above the tracks
        int day_top = 0;             // top of the row of days under the bars
        int day_rows = 1;            // 2 when the days alternate between two rows
        int month_top = 0;           // top of the row of months
        int summary_top = 0;         // top of the first summary line
        int summary_step = 0;        // distance to the second
        int hint_center_y = 0;       // centre of the way-back hint
        std::vector<Rect> tracks;    // one per bar, oldest first
    };
    Layout layout(int screen_width, int screen_height, std::size_t bars, bool note = false) const;
    // Whether draw() shows that note for this model.
    static bool has_note(const RecordsModel& model) { return model.unreadable || model.damaged_rows > 0; }

    // The filled part of a track: right / given of its height, rounded to
    // the nearest pixel, standing on the track's bottom. Empty without answers.
    static Rect filled_part(const Rect& track, std::int64_t right, std::int64_t given);

    // Every (text colour, background colour) pair the screen draws text in.
    std::vector<std::pair<Color, Color>> text_colour_pairs() const;

    // The bar colours and the hatch, for the tests and the legend.
    Color bar_colour() const { return constants_.colors.HEADER; }
    Color early_bar_colour() const { return constants_.colors.ACCENT; }
    Color hatch_colour() const { return constants_.colors.BLACK; }
    Color track_colour() const { return constants_.colors.SOFT_BLUE; }
    Color panel_colour() const { return constants_.colors.WHITE; }

    // The text of `key` with each {name} replaced by its value.
    std::string text(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values = {}) const;
    // The two summary lines, this week's first.
    std::vector<std::string> summary_lines(const RecordsModel& model) const;

    const Font& small_font() const { return *font_small_; }

private:
    void draw_chart(SDL_Surface* screen, const RecordsModel& model, const Layout& layout) const;
    void draw_hatched(SDL_Surface* screen, const Rect& area) const;

    const TextSource& texts_;
    TitleConstants constants_;
    std::unique_ptr<Font> font_large_;
    std::unique_ptr<Font> font_medium_;
    std::unique_ptr<Font> font_small_;
};

}  // namespace larnivo

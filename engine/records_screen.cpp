// The records screen: bar chart of the last sessions and the week summaries.
#include "records_screen.h"

#include "../shared/texts.h"

#include <algorithm>

#include "../shared/senior_helpers.h"
#include "../shared/utf8.h"
#include "resources.h"

namespace larnivo {

namespace {

// Space around and between the parts, in pixels.
constexpr int kTitleCenterY = 54;   // as the guide page's title
constexpr int kHintFromBottom = 26; // the way-back hint's centre, as on the guide page
constexpr int kLegendTop = 96;
constexpr int kSideMargin = 24;
constexpr int kPanelPadding = 16;
constexpr int kAxisGap = 10;
constexpr int kDayGap = 4;         // least space between two day labels
constexpr int kDayRowGap = 12;     // space that keeps days in one row readable
constexpr int kMinSlots = 10;       // fewer bars do not grow wider than a tenth of the chart
constexpr int kHatchPeriod = 10;    // the early-end hatch: a stripe every 10 pixels...
constexpr int kHatchWidth = 4;      // ...4 pixels wide, rising to the right


// The characters of a UTF-8 text, one string each; an ill-formed part is
// one string of its own bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = decode_utf8(text, i).length;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void fill_rect(SDL_Surface* screen, const Rect& r, Color c) {
    if (r.width <= 0 || r.height <= 0) return;
    SDL_Rect sr{r.x, r.y, r.width, r.height};
    SDL_FillRect(screen, &sr, SDL_MapRGB(screen->format, c.r, c.g, c.b));
}

}  // namespace

RecordsScreen::RecordsScreen(const TextSource& texts, const TitleConstants& constants)
    : texts_(texts),
      constants_(constants),
      font_large_(load_ui_font(constants.font_size_large)),
      font_medium_(load_ui_font(constants.font_size_medium)),
      font_small_(load_ui_font(constants.font_size_small)) {}

std::string RecordsScreen::text(const std::string& key,
                                const std::vector<std::pair<std::string, std::string>>& values) const {
    return fill_text(texts_.get_text(key), values);
}

std::vector<std::string> RecordsScreen::summary_lines(const RecordsModel& model) const {
    std::vector<std::string> lines;
    const std::pair<const char*, const WeekSummary*> weeks[] = {{"records_this_week", &model.this_week},
                                                                 {"records_last_week", &model.last_week}};
    for (const auto& [key, week] : weeks) {
        const std::string name = text(key);
        if (week->games == 0) {
            lines.push_back(text("records_week_none", {{"week", name}}));
            continue;
        }
        const std::string time = week->seconds > 0 && week->minutes() == 0
                                     ? text("records_under_a_minute")
                                     : text("records_minutes", {{"minutes", std::to_string(week->minutes())}});
        const int percent = week->percent_right();
        if (percent < 0) {
            lines.push_back(text("records_week_line_no_answers",
                                 {{"week", name}, {"games", std::to_string(week->games)}, {"time", time}}));
        } else {
            lines.push_back(text("records_week_line", {{"week", name},
                                                       {"games", std::to_string(week->games)},
                                                       {"time", time},
                                                       {"percent", std::to_string(percent)}}));
        }
    }
    return lines;
}

std::vector<std::pair<Color, Color>> RecordsScreen::text_colour_pairs() const {
    const Palette& c = constants_.colors;
    return {
        {c.BLACK, c.BACKGROUND},      // title, summary lines, the empty-state sentence
        {c.DARK_GRAY, c.BACKGROUND},  // legends, the note on damaged rows, the way-back hint
        {c.BLACK, panel_colour()},    // percent axis, days, months, early-end labels
    };
}

Rect RecordsScreen::filled_part(const Rect& track, std::int64_t right, std::int64_t given) {
    if (given <= 0 || right <= 0) return Rect{track.x, track.bottom(), track.width, 0};
    right = std::min(right, given);
    const int h = static_cast<int>((static_cast<std::int64_t>(track.height) * right * 2 + given) / (given * 2));
    return Rect{track.x, track.bottom() - h, track.width, h};
}

RecordsScreen::Layout RecordsScreen::layout(int w, int h, std::size_t bars, bool note) const {
    const int ls = font_small_->line_skip();
    const int lm = font_medium_->line_skip();
    Layout l;
    l.hint_center_y = h - kHintFromBottom;
    const int hint_top = l.hint_center_y - font_small_->height() / 2;
    l.summary_step = lm + 4;
    const int summary2_top = hint_top - 12 - lm;
    l.summary_top = summary2_top - l.summary_step;

    // Two legend lines under the title, then the panel down to the summaries
    // (a note line between them when there is one to show).
    const int panel_top = kLegendTop + 2 * ls + 6;
    const int panel_bottom = l.summary_top - 14 - (note ? ls + 4 : 0);
    l.panel = Rect{kSideMargin, panel_top, w - 2 * kSideMargin, panel_bottom - panel_top};

    l.label_top = l.panel.y + 6;
    l.month_top = l.panel.bottom() - 4 - ls;
    int axis_width = 0;
    for (int p : {0, 50, 100})
        axis_width = std::max(axis_width, font_small_->measure(text("records_percent", {{"percent", std::to_string(p)}})));
    const int plot_x = l.panel.x + kPanelPadding + axis_width + kAxisGap;
    const int plot_width = l.panel.right() - kPanelPadding - plot_x;
    const int slots = std::max<int>(static_cast<int>(bars), kMinSlots);
    const int slot = plot_width / slots;
    // Days stand in one row when the widest (two digits) fits a bar's slot,
    // else in two rows, every other day in the lower one.
    l.day_rows = slot >= font_small_->measure("28") + kDayRowGap ? 1 : 2;
    l.day_top = l.month_top - l.day_rows * ls;
    const int plot_y = l.label_top + 2 * ls + 2;
    l.plot = Rect{plot_x, plot_y, plot_width, l.day_top - 4 - plot_y};
    const int track_width = std::max(6, slot * 2 / 3);
    for (std::size_t i = 0; i < bars; ++i) {
        const int x = l.plot.x + static_cast<int>(i) * slot + (slot - track_width) / 2;
        l.tracks.push_back(Rect{x, l.plot.y, track_width, l.plot.height});
    }
    return l;
}

void RecordsScreen::draw_hatched(SDL_Surface* screen, const Rect& area) const {
    // Stripes rising to the right, fixed to the screen's grid so that
    // neighbouring bars continue one pattern.
    const Color c = hatch_colour();
    const Uint32 value = SDL_MapRGB(screen->format, c.r, c.g, c.b);
    for (int y = area.y; y < area.bottom(); ++y) {
        int x = area.x;
        while (x < area.right()) {
            const int phase = ((x + y) % kHatchPeriod + kHatchPeriod) % kHatchPeriod;
            if (phase < kHatchWidth) {
                const int run = std::min(kHatchWidth - phase, area.right() - x);
                SDL_Rect r{x, y, run, 1};
                SDL_FillRect(screen, &r, value);
                x += run;
            } else {
                x += kHatchPeriod - phase;
            }
        }
    }
}

void RecordsScreen::draw_chart(SDL_Surface* screen, const RecordsModel& model, const Layout& l) const {
    const Palette& c = constants_.colors;
    draw_panel(screen, l.panel, panel_colour(), c.PANEL_BORDER);

    // Percent axis, and a line across at the half.
    for (int p : {0, 50, 100}) {
        const int y = l.plot.bottom() - l.plot.height * p / 100;
        draw_text(screen, *font_small_, text("records_percent", {{"percent", std::to_string(p)}}), c.BLACK,
                  Anchor::TopRight, l.plot.x - kAxisGap, y - font_small_->height() / 2);
    }
    fill_rect(screen, Rect{l.plot.x, l.plot.y + l.plot.height / 2 - 1, l.plot.width, 2}, c.LIGHT_GRAY);

    const std::string stopped = text("records_stopped");
    const std::vector<std::string> stopped_chars = characters(stopped);
    const int ls = font_small_->line_skip();
    for (std::size_t i = 0; i < model.bars.size(); ++i) {
        const SessionBar& bar = model.bars[i];
        const Rect& track = l.tracks[i];
        fill_rect(screen, track, track_colour());
        const Rect filled = filled_part(track, bar.right, bar.given);
        if (bar.ended_early) {
            fill_rect(screen, filled, early_bar_colour());
            draw_hatched(screen, filled);
            // The label above the track: on one line when the slot is wide
            // enough, else one character under the other (the band above
            // the tracks holds two lines: "중단" and its like).
            if (font_small_->measure(stopped) <= track.width + 8) {
                draw_text(screen, *font_small_, stopped, c.BLACK, Anchor::MidTop, track.centerx(), l.label_top + ls);
            } else {
                const std::size_t rows = std::min<std::size_t>(stopped_chars.size(), 2);
                for (std::size_t k = 0; k < rows; ++k)
                    draw_text(screen, *font_small_, stopped_chars[k], c.BLACK, Anchor::MidTop, track.centerx(),
                              l.label_top + static_cast<int>(k + 2 - rows) * ls);
            }
        } else {
            fill_rect(screen, filled, bar_colour());
        }
    }

    // Dates: one day label under each day's bars, and the month where it
    // changes. A label that would touch the one before it in its row is left
    // out rather than drawn over it.
    int last_day_right[2] = {-1000000, -1000000};
    int last_month_right = -1000000;
    int last_month = -1;
    int group = 0;
    for (std::size_t i = 0; i < model.bars.size(); ++group) {
        std::size_t j = i;
        while (j + 1 < model.bars.size() && model.bars[j + 1].date == model.bars[i].date) ++j;
        const LocalDate& date = model.bars[i].date;
        const int center = (l.tracks[i].x + l.tracks[j].right()) / 2;
        const std::string day = std::to_string(date.day);
        const int day_width = font_small_->measure(day);
        const int row = l.day_rows > 1 ? group % 2 : 0;
        if (center - day_width / 2 >= last_day_right[row] + kDayGap) {
            draw_text(screen, *font_small_, day, c.BLACK, Anchor::MidTop, center, l.day_top + row * ls);
            last_day_right[row] = center - day_width / 2 + day_width;
        }
        const int month_key = date.year * 12 + date.month;
        if (month_key != last_month) {
            const std::string month = text("records_month", {{"month", std::to_string(date.month)}});
            const int x = std::max(l.tracks[i].x, last_month_right + 12);
            if (x + font_small_->measure(month) <= l.panel.right() - 4) {
                const Rect box = draw_text(screen, *font_small_, month, c.BLACK, Anchor::TopLeft, x, l.month_top);
                last_month_right = box.right();
            }
            last_month = month_key;
        }
        i = j + 1;
    }
}

void RecordsScreen::draw(SDL_Surface* screen, const RecordsModel& model) const {
    draw(screen, model, text("records_title"));
}

void RecordsScreen::draw(SDL_Surface* screen, const RecordsModel& model, const std::string& heading) const {
    const Palette& c = constants_.colors;
    const int w = screen->w;
    const int h = screen->h;
    fill_screen(screen, c.BACKGROUND);
    draw_text(screen, *font_large_, heading, c.BLACK, Anchor::Center, w / 2, kTitleCenterY);
    draw_text(screen, *font_small_, text("press_esc"), c.DARK_GRAY, Anchor::Center, w / 2, h - kHintFromBottom);

    if (model.empty()) {
        const std::string sentence = text(model.unreadable ? "records_unreadable" : "records_empty");
        draw_wrapped_text(screen, sentence, *font_medium_, c.BLACK, Rect{80, h / 2 - 150, w - 160, 300});
        return;
    }

    std::string note;
    if (model.unreadable) note = text("records_unreadable");
    else if (model.damaged_rows > 0) note = text("records_damaged", {{"count", std::to_string(model.damaged_rows)}});
    const Layout l = layout(w, h, model.bars.size(), !note.empty());
    const int ls = font_small_->line_skip();
    draw_text(screen, *font_small_, text("records_legend"), c.DARK_GRAY, Anchor::MidTop, w / 2, kLegendTop);

    // The early-end legend: a hatched swatch before its text.
    const std::string legend = text("records_stopped_legend");
    const int swatch = font_small_->height() - 6;
    const int legend_width = swatch + 12 + font_small_->measure(legend);
    const int legend_x = w / 2 - legend_width / 2;
    const Rect swatch_rect{legend_x, kLegendTop + ls + 3, swatch, swatch};
    fill_rect(screen, swatch_rect, early_bar_colour());
    draw_hatched(screen, swatch_rect);
    draw_text(screen, *font_small_, legend, c.DARK_GRAY, Anchor::TopLeft, legend_x + swatch + 12, kLegendTop + ls);

    draw_chart(screen, model, l);

    if (!note.empty())
        draw_text(screen, *font_small_, note, c.DARK_GRAY, Anchor::MidTop, w / 2, l.panel.bottom() + 6);

    const std::vector<std::string> lines = summary_lines(model);
    for (std::size_t i = 0; i < lines.size(); ++i)
        draw_text(screen, *font_medium_, lines[i], c.BLACK, Anchor::MidTop, w / 2,
                  l.summary_top + static_cast<int>(i) * l.summary_step);
}

}  // namespace larnivo

// The care worker's screen, drawn from its view: the view holds every text
// and every target's rectangle, so this file only places texts inside them,
// and gives the overview's columns their widths from what they hold.
#include "admin_draw.h"

#include <algorithm>
#include <map>

#include "../shared/keyboard_nav.h"
#include "../shared/senior_helpers.h"
#include "../shared/utf8.h"
#include "records_screen.h"
#include "resources.h"

namespace larnivo {

namespace {

constexpr int kCellPadding = 20;   // text inside a line, a row or a button
constexpr int kColumnGap = 24;

// The title's texts with a few of them said another way: the records
// screen's heading and way-back hint, when it shows one player's chart.
class OverlayTexts : public TextSource {
public:
    OverlayTexts(const TextSource& base, std::map<std::string, std::string> over)
        : base_(base), over_(std::move(over)) {}
    std::string get_text(const std::string& key) const override {
        const auto it = over_.find(key);
        return it != over_.end() ? it->second : base_.get_text(key);
    }
    std::string get_current_language() const override { return base_.get_current_language(); }
    std::string get_title() const override { return base_.get_title(); }
    std::string get_subtitle() const override { return base_.get_subtitle(); }
    std::string get_license_text() const override { return base_.get_license_text(); }

private:
    const TextSource& base_;
    std::map<std::string, std::string> over_;
};

void fill_rect(SDL_Surface* screen, const Rect& r, Color c) {
    if (r.width <= 0 || r.height <= 0) return;
    SDL_Rect sr{r.x, r.y, r.width, r.height};
    SDL_FillRect(screen, &sr, SDL_MapRGB(screen->format, c.r, c.g, c.b));
}

// `text` cut to fit `width` with "…" at its end (whole characters).
std::string fitted(const Font& font, const std::string& text, int width) {
    if (font.measure(text) <= width) return text;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += decode_utf8(text, i).length) starts.push_back(i);
    for (std::size_t n = starts.size(); n-- > 1;) {
        const std::string cut = text.substr(0, starts[n]) + "…";
        if (font.measure(cut) <= width) return cut;
    }
    return "…";
}

// The fonts a frame of this screen draws with: the renderer's three, and a
// smaller one for a long name in the table, opened when needed.
struct Fonts {
    const Font& large;
    const Font& medium;
    const Font& small;
    int small_size;
    mutable std::unique_ptr<Font> smaller;
    const Font& tiny() const {
        if (!smaller) smaller = load_ui_font(std::max(18, small_size * 3 / 4));
        return *smaller;
    }
};

// A label in the largest of `first`, `second` that fits the rectangle's
// width, cut with "…" if neither does.
void draw_label(SDL_Surface* screen, const Rect& rect, const std::string& label, const Font& first,
                const Font& second, Color color) {
    const int room = rect.width - 2 * kCellPadding;
    const Font& font = first.measure(label) <= room ? first : second;
    draw_text(screen, font, fitted(font, label, room), color, Anchor::Center, rect.centerx(), rect.centery());
}

// A line too wide for `width` broken after its sentences first ("... 지워집니다.
// 지우면 ..."), so that a sentence is not split where a whole one fits.
std::vector<std::string> sentences_to_fit(const std::string& line, const Font& font, int width) {
    if (font.measure(line) <= width) return {line};
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t dot = line.find(". "); dot != std::string::npos; dot = line.find(". ", start)) {
        out.push_back(line.substr(start, dot + 1 - start));
        start = dot + 2;
    }
    out.push_back(line.substr(start));
    return out;
}

void draw_targets(SDL_Surface* screen, const AdminView& view, const Fonts& f, const Palette& c) {
    for (const AdminTarget& t : view.targets) {
        switch (t.kind) {
            case AdminTarget::Kind::Player: {
                // The chosen player: a tinted line with a heavy border and a
                // bar at its left edge, told apart without colour too.
                if (t.selected) {
                    draw_panel(screen, t.rect, c.PANEL, c.HEADER, 14, 4);
                    fill_rect(screen, Rect{t.rect.x + 8, t.rect.y + 10, 10, t.rect.height - 20}, c.HEADER);
                } else {
                    draw_panel(screen, t.rect, c.WHITE, c.PANEL_BORDER, 14, 2);
                }
                const int room = t.rect.width - 2 * kCellPadding - 20;
                const Font& font = f.medium.measure(t.label) <= room ? f.medium : f.small;
                draw_text(screen, font, fitted(font, t.label, room), c.BLACK, Anchor::MidLeft,
                          t.rect.x + kCellPadding + 20, t.rect.centery());
                break;
            }
            case AdminTarget::Kind::Row: break;  // the table draws its rows
            case AdminTarget::Kind::Tab:
                if (t.selected) draw_panel(screen, t.rect, c.PANEL, c.HEADER, 14, 4);
                else draw_panel(screen, t.rect, c.WHITE, c.PANEL_BORDER, 14, 2);
                draw_label(screen, t.rect, t.label, f.small, f.tiny(), c.BLACK);
                if (t.selected)
                    fill_rect(screen, Rect{t.rect.x + 16, t.rect.bottom() - 10, t.rect.width - 32, 4}, c.HEADER);
                break;
            case AdminTarget::Kind::Digit: {
                draw_panel(screen, t.rect, c.WHITE, c.PANEL_BORDER, 18, 3);
                // A digit as large as its key's height allows.
                const Font& digit = t.rect.height >= f.large.size() + 16    ? f.large
                                    : t.rect.height >= f.medium.size() + 12 ? f.medium
                                                                             : f.small;
                const Font& word = t.rect.height >= f.medium.size() + 12 ? f.medium : f.small;
                draw_label(screen, t.rect, t.label, t.label.size() == 1 ? digit : word, f.small, c.BLACK);
                break;
            }
            case AdminTarget::Kind::Button:
                draw_panel(screen, t.rect, c.WHITE, c.PANEL_BORDER, 18, 3);
                draw_label(screen, t.rect, t.label, t.rect.height >= f.medium.height() + 16 ? f.medium : f.small,
                           f.tiny(), c.BLACK);
                break;
        }
    }
}

// The name box: the committed text, then the composition underlined, then
// the caret.
void draw_name_box(SDL_Surface* screen, const AdminView& view, const Fonts& f, const Palette& c) {
    const Rect& box = view.text_box;
    draw_panel(screen, box, c.WHITE, c.HEADER, 16, 3);
    const int x0 = box.x + kCellPadding + 4;
    const int top = box.centery() - f.large.height() / 2;
    int x = x0;
    if (!view.text.empty()) x = draw_text(screen, f.large, view.text, c.BLACK, Anchor::TopLeft, x, top).right();
    if (!view.composition.empty()) {
        const Rect drawn = draw_text(screen, f.large, view.composition, c.BLACK, Anchor::TopLeft, x, top);
        fill_rect(screen, Rect{drawn.x, drawn.bottom() - 6, drawn.width, 4}, c.BLACK);
        x = drawn.right();
    }
    const int caret_height = f.large.height() * 3 / 4;
    fill_rect(screen, Rect{x + 2, box.centery() - caret_height / 2, 3, caret_height}, c.BLACK);
}

void draw_code_boxes(SDL_Surface* screen, const AdminView& view, const Palette& c) {
    for (std::size_t i = 0; i < view.digit_boxes.size(); ++i) {
        const Rect& box = view.digit_boxes[i];
        const bool next = static_cast<int>(i) == view.digits;
        draw_panel(screen, box, c.WHITE, next ? c.HEADER : c.PANEL_BORDER, 16, next ? 4 : 2);
        if (static_cast<int>(i) < view.digits) {
            const int d = box.width / 3;
            fill_rounded_rect(screen, Rect::centered(box.centerx(), box.centery(), d, d), c.BLACK, d / 2);
        }
    }
}

// The trend's bars in `area`: one slot per game, oldest left; the filled
// part the percent right; a game without answers leaves its slot empty.
void draw_trend(SDL_Surface* screen, const Rect& area, const std::vector<int>& trend, const Palette& c) {
    const int slots = OVERVIEW_TREND_GAMES;
    const int slot = area.width / slots;
    const int bar = std::max(4, slot * 2 / 3);
    for (std::size_t i = 0; i < trend.size() && static_cast<int>(i) < slots; ++i) {
        if (trend[i] < 0) continue;
        const Rect track{area.x + static_cast<int>(i) * slot + (slot - bar) / 2, area.y, bar, area.height};
        fill_rect(screen, track, c.SOFT_BLUE);
        const int h = (track.height * std::clamp(trend[i], 0, 100) + 50) / 100;
        fill_rect(screen, Rect{track.x, track.bottom() - h, track.width, h}, c.HEADER);
    }
}

// The table on a narrow screen: three columns, each row on two lines (the
// name and the two weeks, then the share, the day and the trend), the heads
// likewise.
void draw_two_line_table(SDL_Surface* screen, const AdminView& view, const std::vector<const AdminTarget*>& rows,
                         const Fonts& f, const Palette& c, int left, int right) {
    const int column = (right - left - 2 * kCellPadding - 2 * kColumnGap) / 3;
    const auto x_of = [&](int col) { return left + kCellPadding + col * (column + kColumnGap); };
    // The smaller type when a cell or a head would not fit its column.
    const Font* cell = &f.small;
    for (const std::string& head : view.columns)
        if (f.small.measure(head) > column) cell = &f.tiny();
    for (const AdminRowView& r : view.rows)
        for (const std::string* t : {&r.name, &r.this_week, &r.last_week, &r.recent, &r.last_played})
            if (f.small.measure(*t) > column) cell = &f.tiny();
    const int ls = cell->line_skip();
    const int head_bottom = rows.empty() ? view.table_top + 2 * ls + 8 : rows.front()->rect.y - 8;
    for (int k = 0; k < 6; ++k)
        draw_text(screen, *cell, fitted(*cell, view.columns[k], column), c.DARK_GRAY, Anchor::TopLeft, x_of(k % 3),
                  head_bottom - (2 - k / 3) * ls);
    for (std::size_t i = 0; i < rows.size() && i < view.rows.size(); ++i) {
        const Rect& rect = rows[i]->rect;
        const AdminRowView& r = view.rows[i];
        draw_panel(screen, rect, c.WHITE, c.PANEL_BORDER, 12, 2);
        const int first = rect.y + rect.height / 4;
        const int second = rect.y + rect.height * 3 / 4;
        const std::string* cells[] = {&r.name, &r.this_week, &r.last_week, &r.recent, &r.last_played};
        for (int k = 0; k < 5; ++k)
            draw_text(screen, *cell, fitted(*cell, *cells[k], column), c.BLACK, Anchor::MidLeft, x_of(k % 3),
                      k < 3 ? first : second);
        const int bar_height = rect.height / 2 - 12;
        draw_trend(screen, Rect{x_of(2), second - bar_height / 2, column, bar_height}, r.trend, c);
    }
}

void draw_table(SDL_Surface* screen, const AdminView& view, const Fonts& f, const Palette& c, int width) {
    std::vector<const AdminTarget*> row_targets;
    for (const AdminTarget& t : view.targets)
        if (t.kind == AdminTarget::Kind::Row) row_targets.push_back(&t);
    const int left = 40;
    const int right = width - 40;
    if (view.table_two_lines) {
        draw_two_line_table(screen, view, row_targets, f, c, left, right);
        return;
    }
    // Columns 1-4 as wide as their widest cell or the widest word of their
    // head; the trend a fixed number of slots; the name the rest. When that
    // leaves the name less than four characters, the table's smaller type.
    const auto columns_in = [&](const Font& font) {
        std::vector<int> widths(6, 0);
        for (int col = 1; col <= 4; ++col) {
            int w = 0;
            for (const std::string& word : wrap_text(view.columns[col], font, 1)) w = std::max(w, font.measure(word));
            for (const AdminRowView& r : view.rows) {
                const std::string* cells[] = {nullptr, &r.this_week, &r.last_week, &r.recent, &r.last_played};
                w = std::max(w, font.measure(*cells[col]));
            }
            // Room for a head of two lines.
            widths[col] = std::max(w, (font.measure(view.columns[col]) + 1) / 2 + font.size());
        }
        widths[5] = std::max(font.measure(view.columns[5]), OVERVIEW_TREND_GAMES * (font.size() / 2 + 4));
        int used = 2 * kCellPadding + 5 * kColumnGap;
        for (int col = 1; col <= 5; ++col) used += widths[col];
        widths[0] = right - left - used;
        return widths;
    };
    std::vector<int> widths = columns_in(f.small);
    const Font* cell = &f.small;
    if (widths[0] < 4 * f.small.size()) {
        cell = &f.tiny();
        widths = columns_in(*cell);
    }
    widths[0] = std::max(widths[0], cell->size() * 2);
    std::vector<int> xs{left + kCellPadding};
    for (int col = 0; col < 5; ++col) xs.push_back(xs.back() + widths[col] + kColumnGap);

    // The heads, each wrapped to its column, two lines at most.
    const int head_bottom = row_targets.empty() ? view.table_top + 2 * cell->line_skip() + 8 : row_targets.front()->rect.y - 8;
    for (int col = 0; col < 6; ++col) {
        std::vector<std::string> lines = wrap_text(view.columns[col], *cell, widths[col]);
        if (lines.size() > 2) lines.resize(2);
        int y = head_bottom - static_cast<int>(lines.size()) * cell->line_skip();
        for (const std::string& line : lines) {
            draw_text(screen, *cell, fitted(*cell, line, widths[col]), c.DARK_GRAY, Anchor::TopLeft, xs[col], y);
            y += cell->line_skip();
        }
    }

    for (std::size_t i = 0; i < row_targets.size() && i < view.rows.size(); ++i) {
        const Rect& rect = row_targets[i]->rect;
        const AdminRowView& r = view.rows[i];
        draw_panel(screen, rect, c.WHITE, c.PANEL_BORDER, 12, 2);
        const int cy = rect.centery();
        // A name too long for its column in a smaller type, then cut.
        const Font& name_font = cell->measure(r.name) <= widths[0] ? *cell : f.tiny();
        draw_text(screen, name_font, fitted(name_font, r.name, widths[0]), c.BLACK, Anchor::MidLeft, xs[0], cy);
        const std::string* cells[] = {&r.this_week, &r.last_week, &r.recent, &r.last_played};
        for (int col = 1; col <= 4; ++col)
            draw_text(screen, *cell, fitted(*cell, *cells[col - 1], widths[col]), c.BLACK, Anchor::MidLeft, xs[col],
                      cy);
        const Rect trend{xs[5], rect.y + 8, widths[5], rect.height - 16};
        draw_trend(screen, trend, r.trend, c);
    }
}

void draw_message(SDL_Surface* screen, const AdminView& view, const Fonts& f, const Palette& c) {
    if (view.message.empty()) return;
    const std::vector<std::string> lines = wrap_text(view.message, f.small, view.message_box.width - 2 * kCellPadding);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, f.small.measure(line));
    const int height = static_cast<int>(lines.size()) * f.small.line_skip();
    const Rect text{view.message_box.centerx() - widest / 2, view.message_box.bottom() - height, widest, height};
    const Rect frame = text.inflate(2 * kCellPadding, 20);
    fill_rounded_rect(screen, frame, c.WHITE, 14);
    draw_rounded_outline(screen, frame, view.message_is_error ? c.ERROR : c.SUCCESS, 3, 14);
    int y = text.y;
    for (const std::string& line : lines) {
        draw_text(screen, f.small, line, c.BLACK, Anchor::MidTop, text.centerx(), y);
        y += f.small.line_skip();
    }
}

}  // namespace

void draw_admin(UIRenderer& ui, const AdminView& view) {
    SDL_Surface* screen = ui.screen;
    const Palette& c = ui.constants.colors;
    const int W = ui.constants.screen_width;
    const int H = ui.constants.screen_height;

    if (view.page == AdminPage::PlayerChart && view.chart) {
        const OverlayTexts texts(ui.lang, {{"records_title", view.heading}, {"press_esc", view.hint}});
        const RecordsScreen records(texts, ui.constants);
        records.draw(screen, *view.chart);
        return;
    }

    const Fonts f{*ui.font_large, *ui.font_medium, *ui.font_small, ui.constants.font_size_small, nullptr};
    fill_screen(screen, c.BACKGROUND);
    draw_text(screen, f.large, fitted(f.large, view.heading, W - 80), c.BLACK, Anchor::Center, W / 2, view.heading_y);
    int y = view.lines_top;
    for (const std::string& line : view.lines) {
        for (const std::string& sentence : sentences_to_fit(line, f.medium, W - 120)) {
            for (const std::string& part : wrap_text(sentence, f.medium, W - 120)) {
                draw_text(screen, f.medium, part, c.BLACK, Anchor::MidTop, W / 2, y);
                y += f.medium.line_skip();
            }
        }
    }

    if (view.page == AdminPage::Main) {
        if (!view.empty_note.empty())
            draw_wrapped_text(screen, view.empty_note, f.medium, c.BLACK,
                              Rect{view.list_area.x, view.list_area.y, view.list_area.width, view.list_area.height / 2});
    }
    if (!view.page_label.empty())
        draw_text(screen, f.small, view.page_label, c.BLACK, Anchor::Center, view.page_label_box.centerx(),
                  view.page_label_box.centery());
    if (view.page == AdminPage::NameEntry) draw_name_box(screen, view, f, c);
    if (view.page == AdminPage::CodeAsk || view.page == AdminPage::CodeSet) draw_code_boxes(screen, view, c);
    if (view.page == AdminPage::Overview) {
        if (view.empty_note.empty()) draw_table(screen, view, f, c, W);
        else
            draw_wrapped_text(screen, view.empty_note, f.medium, c.BLACK, Rect{60, view.table_top, W - 120, H / 3});
    }

    draw_targets(screen, view, f, c);
    if (view.focus >= 0 && view.focus < static_cast<int>(view.targets.size()))
        draw_rect_focus(screen, view.targets[view.focus].rect, c.ACCENT);
    draw_message(screen, view, f, c);
    // The hint on the bottom line, where the message stands when there is one.
    if (!view.hint.empty() && view.message.empty())
        draw_text(screen, f.small, fitted(f.small, view.hint, W - 80), c.DARK_GRAY, Anchor::Center, W / 2,
                  view.message_box.bottom() - f.small.line_skip() / 2);
}

}  // namespace larnivo

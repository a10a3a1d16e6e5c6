// The care worker's screen: its pages, what each input does on them, and
// the view they show. Every rectangle comes from the screen size and the
// type scale the title chose, so the view (and a press's target) is known
// without any font.
#include "admin_screen.h"

#include <algorithm>
#include <utility>

#include "../shared/code_hash.h"
#include "../shared/keyboard_nav.h"
#include "../shared/texts.h"
#include "../shared/utf8.h"

namespace larnivo {

namespace {

// Pixels.
constexpr int kHeadingY = 54;     // the heading's centre, as the records and guide pages
constexpr int kSide = 40;         // left and right margins
constexpr int kGap = 16;          // between targets
constexpr int kBottomMargin = 16;  // below the hint's (or the message's) last line
// Sets both the number of boxes in code_boxes() and the point at which add_digit() takes an entry
// as complete. There is no confirm key on the code pages: the fourth digit itself submits.
constexpr int kCodeLength = 4;

// Targets' ids: actions by name, players and rows by position.
const char* const kMainActions[] = {"add", "rename", "remove", "overview", "code", "close"};
// Must keep the same order and length as kMainActions. targets() pairs the two arrays with
// main_buttons() by index, and activate() acts on the id, so a label moved alone would name one
// action and carry out another.
const char* const kMainLabels[] = {"admin_add", "admin_rename", "admin_remove", "admin_overview", "admin_code",
                                   "admin_close"};

// Walks the string one decoded sequence at a time, so a Hangul syllable of three bytes counts as
// one. The name limit is measured this way, not in bytes. The walk ends because each decoded
// length moves i forward; a length of zero would loop for ever.
int code_points(const std::string& text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); i += decode_utf8(text, i).length) ++n;
    return n;
}

// The first `count` code points of `text`.
std::string first_code_points(const std::string& text, int count) {
    // i stops on a sequence boundary, so the cut never falls inside a character. A count of zero
    // or less gives an empty string, and a count past the end gives the whole text.
    std::size_t i = 0;
    for (int k = 0; k < count && i < text.size(); ++k) i += decode_utf8(text, i).length;
    return text.substr(0, i);
}

// `text` without its last code point.
std::string without_last(const std::string& text) {
    // last trails one step behind i and ends at the start of the final sequence. For a one-byte
    // letter followed by a three-byte syllable it goes 0, then 1, and one byte is kept. Empty text
    // stays empty.
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += decode_utf8(text, i).length) last = i;
    return text.substr(0, last);
}

// One and a half times the type size, rounded down: 30 gives 45 and 25 gives 37. Every box height
// on this screen is built from it, so a larger type scale spreads all pages together.
int line_height(int font_size) { return font_size * 3 / 2; }

// Gives the text key for a refused name. confirm_name() calls it only after ruling out None, so
// the empty result is never looked up there. A new NameProblem needs a case here and a matching
// text.
const char* problem_key(NameProblem p) {
    switch (p) {
        case NameProblem::Empty: return "name_empty";
        case NameProblem::TooLong: return "name_too_long";
        case NameProblem::Taken: return "name_taken";
        case NameProblem::Reserved: return "name_reserved";
        case NameProblem::BadCharacter: return "name_bad_character";
        case NameProblem::None: break;
    }
    return "";
}

}  // namespace

AdminScreen::AdminScreen(AdminContext context, const TitleConstants& constants, const TextSource& texts)
    : context_(std::move(context)), constants_(constants), texts_(texts) {}

std::string AdminScreen::text(const std::string& key,
                              const std::vector<std::pair<std::string, std::string>>& values) const {
    return fill_text(texts_.get_text(key), values);
}

// Asks the store each time and keeps no copy. No loader, no stored value and an empty stored value
// all count as no code, and then open() goes straight to the main page.
bool AdminScreen::has_code() const {
    if (!context_.load_code_hash) return false;
    const std::optional<std::string> stored = context_.load_code_hash();
    return stored && !stored->empty();
}

// Resets what an earlier visit left behind before the first page is chosen. The damage note is
// prepared before go(), but shown only by show_pending_note(), so that with a code set it waits
// until the right code has been given.
void AdminScreen::open() {
    open_ = true;
    message_.clear();
    message_is_error_ = false;
    selected_id_.clear();
    list_page_ = 0;
    digits_.clear();
    // A list read only in part says so once the screen is open, as the
    // picker does: the players shown are those that could be read.
    if (context_.roster && (context_.roster->damaged_lines() > 0 || context_.roster->unreadable()))
        pending_note_ = text("players_damaged");
    else
        pending_note_.clear();
    go(has_code() ? Page::CodeAsk : Page::Main);
    show_pending_note();
}

void AdminScreen::show_pending_note() {
    // Does nothing away from the main page and keeps the note for later. Once shown the note is
    // cleared, so coming back to the main page does not repeat it during the same visit.
    if (page_ != Page::Main || pending_note_.empty()) return;
    say(pending_note_, true);
    pending_note_.clear();
}

// The usual way to change page. page_ is set first because default_focus() reads the targets of
// the new page. The message is left alone, so a caller may say() a result and then go. State the
// new page shows, such as text_, remove_id_ or code_stage_, must be set before the call.
void AdminScreen::go(Page page) {
    page_ = page;
    composition_.clear();
    digits_.clear();
    focus_ = default_focus();
}

void AdminScreen::say(const std::string& message, bool error) {
    message_ = message;
    message_is_error_ = error;
}

// The roster may be null. The static empty list lets callers hold a reference in either case, so
// the layout code needs no null check of its own.
const std::vector<Player>& AdminScreen::players() const {
    static const std::vector<Player> none;
    return context_.roster ? context_.roster->players() : none;
}

// --- layout -----------------------------------------------------------------

// The heading's centre: as on the records page, lower only where the type
// is so large that its line would not fit above it; the rest starts below.
int AdminScreen::heading_y() const { return std::max(kHeadingY, constants_.font_size_large * 3 / 4); }

// Half of a heading line below its centre, plus 4 pixels. With large type at 60 the centre is 54
// and the content starts at 54 + 45 + 4 = 103.
int AdminScreen::content_top() const { return heading_y() + constants_.font_size_large * 3 / 4 + 4; }

int AdminScreen::message_top() const {
    // Room for two lines of small type is kept at the bottom on every page, whether or not there
    // is a message, so targets do not shift when one appears. On a screen 1080 high with small
    // type at 30 this is 1080 - 16 - 90 = 974, and the content ends at 958.
    return constants_.screen_height - kBottomMargin - 2 * line_height(constants_.font_size_small);
}

int AdminScreen::content_bottom() const { return message_top() - kGap; }

Rect AdminScreen::message_box() const {
    return Rect{kSide, message_top(), constants_.screen_width - 2 * kSide, 2 * line_height(constants_.font_size_small)};
}

// The bottom of the given number of medium lines under the heading. Pages place their boxes from
// it, so the count passed must cover the lines that view() puts on that page.
int AdminScreen::lines_bottom(int lines) const {
    return content_top() + lines * line_height(constants_.font_size_medium);
}

int AdminScreen::row_height() const { return line_height(constants_.font_size_medium) + 6; }

// Main: the list on the left half and the six buttons, two by three, on the
// right; on a screen taller than wide the list above and the buttons below.
Rect AdminScreen::list_area() const {
    const int W = constants_.screen_width;
    const int top = content_top();
    const int bottom = content_bottom();
    // The two columns share what is left after both margins and a double gap. At a width of 1920
    // the list is (1920 - 80 - 32) / 2 = 904 wide and ends at 944. A square screen counts as wide.
    if (W >= constants_.screen_height) return Rect{kSide, top, (W - 2 * kSide - 2 * kGap) / 2, bottom - top};
    return Rect{kSide, top, W - 2 * kSide, (bottom - top) * 11 / 20};
}

std::vector<Rect> AdminScreen::main_buttons() const {
    const int W = constants_.screen_width;
    const Rect list = list_area();
    Rect area;
    if (W >= constants_.screen_height)
        area = Rect{list.right() + 2 * kGap + kGap, list.y, W - kSide - (list.right() + 3 * kGap), list.height};
    else
        area = Rect{kSide, list.bottom() + 2 * kGap, W - 2 * kSide, content_bottom() - list.bottom() - 2 * kGap};
    const int width = (area.width - kGap) / 2;
    // Buttons grow to 130 pixels at most; the block of three rows is then centred in its area, so
    // a tall area leaves equal space above and below instead of stretching them.
    const int height = std::min(130, (area.height - 2 * kGap) / 3);
    const int top = area.y + (area.height - 3 * height - 2 * kGap) / 2;
    std::vector<Rect> out;
    for (int i = 0; i < 6; ++i)
        out.push_back(Rect{area.x + (i % 2) * (width + kGap), top + (i / 2) * (height + kGap), width, height});
    return out;
}

// Lines 10 pixels apart; when they do not all fit, the last line's place
// goes to the pager (이전, the page, 다음) at the bottom of the list.
int AdminScreen::list_rows_per_page() const {
    const int step = row_height() + 10;
    // The 10 is added because the last line needs no gap after it. In a list 600 high with lines
    // of 60 the step is 70, so 610 / 70 = 8 lines fit. With nine players the pager takes 60 off,
    // and 540 / 70 = 7 lines remain.
    const int all = std::max(1, (list_area().height + 10) / step);
    if (static_cast<int>(players().size()) <= all) return all;
    return std::max(1, (list_area().height - row_height()) / step);
}

int AdminScreen::list_pages() const {
    const int n = static_cast<int>(players().size());
    const int per = list_rows_per_page();
    // Rounds up: 15 players at 7 a page give 21 / 7 = 3 pages. An empty list still has one page,
    // so clamping list_page_ to 0 .. pages - 1 has a valid range.
    return std::max(1, (n + per - 1) / per);
}

// The pager's two buttons at the bottom of an area, and the label between.
std::pair<Rect, Rect> AdminScreen::pager(const Rect& area, int height) const {
    // At most a third of the width for each button, which leaves at least a third between them for
    // the page label.
    const int width = std::min(220, area.width / 3);
    const int y = area.bottom() - height;
    return {Rect{area.x, y, width, height}, Rect{area.right() - width, y, width, height}};
}

// The name box and, below it, 확인 and 취소.
Rect AdminScreen::name_box() const {
    const int W = constants_.screen_width;
    const int width = std::min(960, W - 2 * kSide);
    return Rect{(W - width) / 2, lines_bottom(2) + 24, width, line_height(constants_.font_size_large) + 10};
}

std::vector<Rect> AdminScreen::pair_of_buttons(int top) const {
    const int W = constants_.screen_width;
    const int width = std::min(300, (W - 2 * kSide - 3 * kGap) / 2);
    const int height = line_height(constants_.font_size_medium) + 20;
    const int gap = 3 * kGap;
    // Centres the two buttons and the gap as one block. At a width of 1920 each is 300 wide, and
    // the left one starts at (1920 - 600 - 48) / 2 = 636.
    const int left = (W - 2 * width - gap) / 2;
    return {Rect{left, top, width, height}, Rect{left + width + gap, top, width, height}};
}

// The code pages: the four boxes and the keypad (1-9, then 하나 지우기, 0 and
// 취소/닫기), side by side on a wide screen, the keypad below on a tall one;
// 암호 없애기 under the boxes.
std::vector<Rect> AdminScreen::code_boxes() const {
    const int W = constants_.screen_width;
    const bool wide = W >= constants_.screen_height;
    const int size = line_height(constants_.font_size_large) + 10;
    const int gap = 20;
    // Four square boxes and three gaps. With large type at 60 a box is 100, so the row is 460
    // wide. On a screen 1920 wide the centre is 480 + 20 = 500 and the first box starts at 270.
    const int total = kCodeLength * size + (kCodeLength - 1) * gap;
    const int center = wide ? W / 4 + kSide / 2 : W / 2;
    const int top = lines_bottom(2) + 24;
    std::vector<Rect> out;
    for (int i = 0; i < kCodeLength; ++i) out.push_back(Rect{center - total / 2 + i * (size + gap), top, size, size});
    return out;
}

Rect AdminScreen::code_clear_button() const {
    const std::vector<Rect> boxes = code_boxes();
    const int width = std::min(360, constants_.screen_width - 2 * kSide);
    // Taken from the first and last box, so the button stays centred under the boxes in both the
    // wide and the tall layout without repeating that choice.
    const int center = (boxes.front().x + boxes.back().right()) / 2;
    return Rect{center - width / 2, boxes.front().bottom() + 40, width, line_height(constants_.font_size_medium) + 20};
}

std::vector<Rect> AdminScreen::keypad() const {
    const int W = constants_.screen_width;
    const bool wide = W >= constants_.screen_height;
    Rect area;
    if (wide) {
        area = Rect{W / 2 + kSide / 2, lines_bottom(2) + 24, W / 2 - 3 * kSide / 2, 0};
        area.height = content_bottom() - area.y;
    } else {
        // Starts below the clear button even when that button is not offered, so the keys keep
        // their places between the code pages and between the two entries of a new code.
        const int top = code_clear_button().bottom() + 40;
        area = Rect{kSide, top, W - 2 * kSide, content_bottom() - top};
    }
    const int width = std::min(220, (area.width - 2 * kGap) / 3);
    // Four rows share the height, up to 110 each. Keys come out row by row, and targets() relies
    // on the positions: 0 to 8 are the digits 1 to 9, 9 is delete, 10 is zero and 11 leaves the
    // page.
    const int height = std::min(110, (area.height - 3 * kGap) / 4);
    const int left = area.x + (area.width - 3 * width - 2 * kGap) / 2;
    std::vector<Rect> out;
    for (int i = 0; i < 12; ++i)
        out.push_back(Rect{left + (i % 3) * (width + kGap), area.y + (i / 3) * (height + kGap), width, height});
    return out;
}

// The overview: the titles' tabs under the heading, the table, and a row of
// buttons at the bottom (이전, 다음 on the left, 모두 내보내기 and 돌아가기 on
// the right).
Rect AdminScreen::tabs_area() const {
    const int top = content_top() - 8;
    // With fewer than two titles there is nothing to choose between. The zero height is the signal
    // that table_head_top() and targets() test to leave out the tabs and start the table in their
    // place.
    if (context_.title_names.size() < 2) return Rect{kSide, top, constants_.screen_width - 2 * kSide, 0};
    return Rect{kSide, top, constants_.screen_width - 2 * kSide, line_height(constants_.font_size_small) + 12};
}

int AdminScreen::table_head_top() const {
    const Rect tabs = tabs_area();
    return tabs.height > 0 ? tabs.bottom() + 14 : tabs.y;
}

int AdminScreen::table_rows_top() const {
    // Leaves room for column headings of two lines, set closer than normal text. With small type
    // at 30 that is 2 * 45 * 4 / 5 + 8 = 80 pixels.
    return table_head_top() + 2 * line_height(constants_.font_size_small) * 4 / 5 + 8;
}

// On a screen taller than wide the table's row takes two lines (the name and
// the weeks, then the share, the day and the trend), and the pager its own
// row above 모두 내보내기 and 돌아가기.
bool AdminScreen::two_line_table() const { return constants_.screen_width < constants_.screen_height; }

int AdminScreen::table_row_height() const {
    return (two_line_table() ? 2 : 1) * line_height(constants_.font_size_small) + 8;
}

int AdminScreen::bottom_buttons_top() const {
    // The top of the first row of buttons. On a tall screen that is the pager's row, with a second
    // row for export and back below it; table_rows_per_page() measures from here, so rows never
    // run under either.
    return content_bottom() - bottom_button_height() - (two_line_table() ? bottom_button_height() + kGap : 0);
}

int AdminScreen::bottom_button_height() const { return line_height(constants_.font_size_small) + 24; }

// The bottom row of the overview: 이전, the page, 다음, then 모두 내보내기 and
// 돌아가기 at the right, shared out of the width in these proportions.
int AdminScreen::overview_wide_button_width() const {
    const int room = constants_.screen_width - 2 * kSide - 4 * kGap;
    return std::min(340, room * 6 / 20);
}

Rect AdminScreen::overview_page_label_box() const {
    if (two_line_table()) {
        // The width left once a page button and a gap are taken from each side. At a width of 1080
        // the buttons are 220, the label is 1080 - 80 - 472 = 528 and its box starts at 276.
        const int width = constants_.screen_width - 2 * kSide - 2 * (std::min(220, constants_.screen_width / 4) + kGap);
        return Rect{(constants_.screen_width - width) / 2, bottom_buttons_top(), width, bottom_button_height()};
    }
    const int room = constants_.screen_width - 2 * kSide - 4 * kGap;
    const int small_width = std::min(180, room * 5 / 20 / 2 + room / 40);
    // On a wide screen the label gets what the four buttons leave, up to 200. At a width of 1920
    // the room is 1776: two wide buttons of 340 and two small ones of 180 leave 720 after a last
    // gap, so the label is 200.
    const int label_width = room - 2 * overview_wide_button_width() - 2 * small_width - kGap;
    return Rect{kSide + small_width + kGap, bottom_buttons_top(), std::min(label_width, 200), bottom_button_height()};
}

int AdminScreen::table_rows_per_page() const {
    const int space = bottom_buttons_top() - kGap - table_rows_top();
    // Rows stand 4 pixels apart and the last needs no gap, hence the added 4. A space of 500 with
    // rows of 53 holds 504 / 57 = 8. At least one row is shown even when the space is too small.
    return std::max(1, (space + 4) / (table_row_height() + 4));
}

int AdminScreen::table_pages() const {
    const int per = table_rows_per_page();
    return std::max(1, (static_cast<int>(overview_.size()) + per - 1) / per);
}

// An empty rectangle on every page but name entry, the one page that edits text.
Rect AdminScreen::text_input_rect() const { return page_ == Page::NameEntry ? name_box() : Rect{}; }

// --- the view ----------------------------------------------------------------

std::vector<AdminTarget> AdminScreen::targets() const {
    using Kind = AdminTarget::Kind;
    // Rebuilt from the present state at each call, and focus_ is an index into it. The order here
    // is therefore the Tab order, and whatever changes the page or the set of targets must work
    // out focus_ again. Ids carry positions or player ids after a prefix; handlers cut it by fixed
    // length, 7 for "player:" and 4 for "tab:" and "row:", so a changed prefix needs changes there
    // too.
    std::vector<AdminTarget> out;
    const auto add = [&out](Kind kind, std::string id, std::string label, Rect rect, bool selected = false) {
        AdminTarget t;
        t.kind = kind;
        t.id = std::move(id);
        t.label = std::move(label);
        t.rect = rect;
        t.selected = selected;
        out.push_back(std::move(t));
    };
    switch (page_) {
        case Page::Main: {
            const Rect list = list_area();
            const int per = list_rows_per_page();
            const std::vector<Player>& all = players();
            const int first = list_page_ * per;
            for (int i = first; i < std::min<int>(first + per, static_cast<int>(all.size())); ++i) {
                const Rect row{list.x, list.y + (i - first) * (row_height() + 10), list.width, row_height()};
                add(Kind::Player, "player:" + all[i].id, all[i].name, row, all[i].id == selected_id_);
            }
            if (list_pages() > 1) {
                const auto [prev, next] = pager(list, row_height());
                // A pager button exists only when there is a page that way. activate() depends on
                // this when it looks for where the focus can stay.
                if (list_page_ > 0) add(Kind::Button, "prev", text("players_prev"), prev);
                if (list_page_ + 1 < list_pages()) add(Kind::Button, "next", text("players_next"), next);
            }
            const std::vector<Rect> buttons = main_buttons();
            for (int i = 0; i < 6; ++i) add(Kind::Button, kMainActions[i], text(kMainLabels[i]), buttons[i]);
            break;
        }
        case Page::NameEntry: {
            const std::vector<Rect> pair = pair_of_buttons(name_box().bottom() + 40);
            add(Kind::Button, "ok", text("name_ok"), pair[0]);
            add(Kind::Button, "cancel", text("name_cancel"), pair[1]);
            break;
        }
        case Page::ConfirmRemove: {
            const std::vector<Rect> pair = pair_of_buttons(lines_bottom(3) + 40);
            add(Kind::Button, "remove", text("remove_yes"), pair[0]);
            add(Kind::Button, "cancel", text("remove_no"), pair[1]);
            break;
        }
        case Page::CodeAsk:
        case Page::CodeSet: {
            const std::vector<Rect> keys = keypad();
            for (int i = 0; i < 9; ++i) add(Kind::Digit, "digit:" + std::to_string(i + 1), std::to_string(i + 1), keys[i]);
            add(Kind::Digit, "delete", text("code_delete_digit"), keys[9]);
            add(Kind::Digit, "digit:0", "0", keys[10]);
            if (page_ == Page::CodeAsk)
                add(Kind::Button, "close", text("admin_close"), keys[11]);
            else
                add(Kind::Button, "cancel", text("name_cancel"), keys[11]);
            // Offered only for the first entry and only when a code exists. It is added last so
            // that the indices of the keys before it do not change when it comes or goes.
            if (page_ == Page::CodeSet && code_set_ && code_stage_ == 0)
                add(Kind::Button, "clear", text("code_clear"), code_clear_button());
            break;
        }
        case Page::Overview: {
            const Rect tabs = tabs_area();
            const int n = static_cast<int>(context_.title_names.size());
            if (tabs.height > 0) {
                const int width = std::min(360, (tabs.width - (n - 1) * kGap) / n);
                const int left = tabs.x + (tabs.width - n * width - (n - 1) * kGap) / 2;
                for (int i = 0; i < n; ++i)
                    add(Kind::Tab, "tab:" + std::to_string(i), context_.title_names[i],
                        Rect{left + i * (width + kGap), tabs.y, width, tabs.height}, i == title_index_);
            }
            const int per = table_rows_per_page();
            const int first = table_page_ * per;
            for (int i = first; i < std::min<int>(first + per, static_cast<int>(overview_.size())); ++i) {
                const Rect row{kSide, table_rows_top() + (i - first) * (table_row_height() + 4),
                               constants_.screen_width - 2 * kSide, table_row_height()};
                add(Kind::Row, "row:" + std::to_string(i), overview_[i].name, row);
            }
            int top = bottom_buttons_top();
            const int h = bottom_button_height();
            const int W = constants_.screen_width;
            const Rect label = overview_page_label_box();
            // Recovers the page button's width from where the label starts, which keeps the
            // buttons and the label in step. At a width of 1920 the label starts at 236, so 236 -
            // 16 - 40 = 180.
            const int small_width = label.x - kGap - kSide;
            int wide_width = overview_wide_button_width();
            if (table_pages() > 1) {
                if (table_page_ > 0) add(Kind::Button, "prev", text("players_prev"), Rect{kSide, top, small_width, h});
                if (table_page_ + 1 < table_pages())
                    add(Kind::Button, "next", text("players_next"), Rect{label.right() + kGap, top, small_width, h});
            }
            if (two_line_table()) {
                // The pager has been placed in the upper row by now; export and back move to the
                // row below and split the full width between them.
                top += h + kGap;
                wide_width = (W - 2 * kSide - kGap) / 2;
            }
            add(Kind::Button, "export", text("overview_export"),
                Rect{W - kSide - 2 * wide_width - kGap, top, wide_width, h});
            add(Kind::Button, "back", text("overview_back"), Rect{W - kSide - wide_width, top, wide_width, h});
            break;
        }
        case Page::PlayerChart:
            break;
    }
    return out;
}

int AdminScreen::default_focus() const {
    const std::vector<AdminTarget> all = targets();
    const auto find = [&all](const std::string& id) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].id == id) return static_cast<int>(i);
        return -1;
    };
    switch (page_) {
        case Page::Main: {
            if (!selected_id_.empty()) {
                // The selected player may be on another page of the list and then has no target;
                // the search fails and the focus falls to the first target instead.
                const int i = find("player:" + selected_id_);
                if (i >= 0) return i;
            }
            // Player lines come first in the list, so a first target of another kind means that no
            // player is shown, and the focus goes to "add".
            return all.empty() || all.front().kind != AdminTarget::Kind::Player ? find("add") : 0;
        }
        case Page::NameEntry: return find("ok");
        case Page::ConfirmRemove: return find("cancel");  // nothing is lost by a press made too soon
        case Page::CodeAsk:
        case Page::CodeSet: return find("digit:1");
        case Page::Overview: {
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].kind == AdminTarget::Kind::Row) return static_cast<int>(i);
            return find("back");
        }
        case Page::PlayerChart: return -1;
    }
    return -1;
}

std::string AdminScreen::date_text(const std::optional<LocalDate>& date) const {
    if (!date) return text("overview_never");
    // now_ is the moment taken by show_title(), so the dates are judged against the same day as
    // the figures beside them. The year is written only when it differs from the present one.
    const LocalDate today = local_date_of(now_);
    const std::string month = std::to_string(date->month);
    const std::string day = std::to_string(date->day);
    if (date->year == today.year) return text("overview_date", {{"month", month}, {"day", day}});
    return text("overview_date_year", {{"year", std::to_string(date->year)}, {"month", month}, {"day", day}});
}

std::string AdminScreen::week_text(const WeekSummary& week) const {
    return text("overview_week_cell",
                {{"games", std::to_string(week.games)}, {"minutes", std::to_string(week.minutes())}});
}

AdminView AdminScreen::view() const {
    AdminView v;
    v.page = page_;
    v.heading_y = heading_y();
    v.lines_top = content_top();
    v.targets = targets();
    // focus_ may have no matching target, as on the chart page, which has none. The view then
    // carries -1 instead of an index out of range.
    v.focus = focus_ >= 0 && focus_ < static_cast<int>(v.targets.size()) ? focus_ : -1;
    v.message = message_;
    v.message_is_error = message_is_error_;
    v.message_box = message_box();
    switch (page_) {
        case Page::Main:
            v.heading = text("admin_heading");
            v.hint = text("admin_hint");
            v.list_area = list_area();
            if (players().empty()) v.empty_note = text("admin_none");
            if (list_pages() > 1) {
                v.page_label = text("players_page", {{"page", std::to_string(list_page_ + 1)},
                                                     {"pages", std::to_string(list_pages())}});
                const auto [prev, next] = pager(list_area(), row_height());
                v.page_label_box = Rect{prev.right(), prev.y, next.x - prev.right(), prev.height};
            }
            break;
        case Page::NameEntry: {
            // An empty renaming_id_ means a player is being added. The same page serves both uses,
            // and the heading and prompt follow from whether a player was found.
            const Player* player = renaming_id_.empty() || !context_.roster ? nullptr : context_.roster->find(renaming_id_);
            v.heading = text(player ? "admin_rename" : "admin_add");
            v.lines = {player ? text("name_rename_prompt", {{"name", player->name}}) : text("name_add_prompt")};
            v.hint = text("name_input_hint");
            v.text = text_;
            v.composition = composition_;
            v.text_box = name_box();
            break;
        }
        case Page::ConfirmRemove: {
            const Player* player = context_.roster ? context_.roster->find(remove_id_) : nullptr;
            v.heading = text("admin_remove");
            v.lines = {text("remove_question", {{"name", player ? player->name : std::string()}}),
                       remove_games_ > 0 ? text("remove_games", {{"games", std::to_string(remove_games_)}})
                                         : text("remove_no_games")};
            break;
        }
        case Page::CodeAsk:
            v.heading = text("admin_heading");
            v.lines = {text("code_ask")};
            v.digit_boxes = code_boxes();
            v.digits = static_cast<int>(digits_.size());
            break;
        case Page::CodeSet:
            v.heading = text("admin_code");
            v.lines = {text(code_stage_ == 0 ? "code_set_prompt" : "code_set_again")};
            v.digit_boxes = code_boxes();
            v.digits = static_cast<int>(digits_.size());
            break;
        case Page::Overview: {
            v.heading = text("overview_heading");
            v.hint = text("overview_hint");
            v.columns = {text("overview_name"),   text("overview_this_week"),   text("overview_last_week"),
                         text("overview_recent"), text("overview_last_played"), text("overview_trend")};
            v.table_top = table_head_top();
            v.table_two_lines = two_line_table();
            if (overview_.empty()) v.empty_note = text("overview_empty");
            // Goes through the row targets already built instead of working out the page again, so
            // each drawn row matches one target and keeps its order. "row:12" gives 12, an index
            // into the whole overview_ and not into the visible page.
            for (const AdminTarget& t : v.targets) {
                if (t.kind != AdminTarget::Kind::Row) continue;
                const OverviewRow& row = overview_[std::stoi(t.id.substr(4))];
                AdminRowView r;
                r.name = row.name;
                r.this_week = week_text(row.this_week);
                r.last_week = week_text(row.last_week);
                // A negative percentage marks a player without answers, which is shown in words.
                // Zero is a real result and is shown as a number.
                r.recent = row.recent_percent < 0 ? text("overview_no_answers")
                                                  : text("overview_percent", {{"percent", std::to_string(row.recent_percent)}});
                r.last_played = date_text(row.last_played);
                r.trend = row.trend;
                v.rows.push_back(std::move(r));
            }
            if (table_pages() > 1) {
                v.page_label = text("players_page", {{"page", std::to_string(table_page_ + 1)},
                                                     {"pages", std::to_string(table_pages())}});
                v.page_label_box = overview_page_label_box();
            }
            break;
        }
        case Page::PlayerChart:
            v.heading = text("overview_player_records", {{"name", chart_name_}});
            v.hint = text("overview_chart_hint");
            v.chart = chart_;
            break;
    }
    return v;
}

// --- inputs -------------------------------------------------------------------

bool AdminScreen::handle(const Input& input) {
    if (!open_) return false;
    if (input.kind == InputKind::Close) {
        open_ = false;
        return false;
    }
    switch (page_) {
        case Page::NameEntry: handle_name(input); break;
        case Page::CodeAsk:
        case Page::CodeSet: handle_code(input); break;
        case Page::PlayerChart:
            if (input.kind == InputKind::Escape || input.kind == InputKind::KeyPress ||
                input.kind == InputKind::PointerPress) {
                // Set directly instead of through go(), which would move the focus to the first
                // row. chart_focus_ puts it back on the row whose chart was opened.
                page_ = Page::Overview;
                focus_ = chart_focus_;
            }
            break;
        default: handle_common(input); break;
    }
    return open_;
}

// Arrows, Tab, a press on a target, Space/Return on the focused one, Escape.
bool AdminScreen::handle_common(const Input& input) {
    const std::vector<AdminTarget> all = targets();
    switch (input.kind) {
        case InputKind::Arrow: {
            if (all.empty()) return true;
            if (input.key == SDLK_TAB) {
                // Tab goes through the targets in list order and wraps from the last to the first.
                // Without a focus it starts at 0. Arrow keys go by the rectangles' places instead.
                focus_ = focus_ < 0 ? 0 : (focus_ + 1) % static_cast<int>(all.size());
            } else {
                std::vector<Rect> rects;
                for (const AdminTarget& t : all) rects.push_back(t.rect);
                focus_ = move_rect_focus(rects, focus_ < 0 ? 0 : focus_, input.key);
            }
            // On the list, the line under the focus is the chosen player.
            if (page_ == Page::Main && all[focus_].kind == AdminTarget::Kind::Player)
                selected_id_ = all[focus_].id.substr(7);
            return true;
        }
        case InputKind::PointerPress:
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (!all[i].rect.contains_point(input.x, input.y)) continue;
                focus_ = static_cast<int>(i);
                // The focus moves before the action, because the action may change the page and
                // set a focus of its own, which must be the one that lasts.
                activate(all[i]);
                return true;
            }
            return false;
        case InputKind::KeyPress:
            if (focus_ >= 0 && focus_ < static_cast<int>(all.size())) activate(all[focus_]);
            return true;
        case InputKind::Escape: back(); return true;
        default: return false;
    }
}

// Escape: one step back.
void AdminScreen::back() {
    // Clears the message first, so an error from the page being left does not follow to the main
    // page. Code that wants its message to survive calls to_main() itself.
    say("", false);
    switch (page_) {
        case Page::Main:
        case Page::CodeAsk: open_ = false; break;
        case Page::NameEntry:
        case Page::ConfirmRemove:
        case Page::CodeSet:
        case Page::Overview: to_main(); break;
        case Page::PlayerChart: page_ = Page::Overview; focus_ = chart_focus_; break;
    }
}

void AdminScreen::to_main() {
    // go() chooses a focus from the old list page. The list page is then moved to the selected
    // player and clamped, since the list may have become shorter, and the focus must be worked out
    // a second time or it would index the wrong page's targets.
    go(Page::Main);
    // The chosen player's page of the list.
    const std::vector<Player>& all = players();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == selected_id_) list_page_ = static_cast<int>(i) / list_rows_per_page();
    list_page_ = std::clamp(list_page_, 0, list_pages() - 1);
    focus_ = default_focus();
}

void AdminScreen::activate(const AdminTarget& target) {
    // The target comes from a list the caller built before the action, so id still reads correctly
    // after the page or the list has changed.
    const std::string& id = target.id;
    switch (page_) {
        case Page::Main: {
            if (target.kind == AdminTarget::Kind::Player) {
                selected_id_ = id.substr(7);
                return;
            }
            if (id == "prev" || id == "next") {
                list_page_ = std::clamp(list_page_ + (id == "next" ? 1 : -1), 0, list_pages() - 1);
                // The focus stays on the pager while there is one that way.
                const std::vector<AdminTarget> all = targets();
                focus_ = default_focus();
                for (std::size_t i = 0; i < all.size(); ++i)
                    if (all[i].id == id) focus_ = static_cast<int>(i);
                // At either end the button just used is gone. Going from page 2 to page 3 of 3
                // leaves no "next", so the focus passes to "prev". The test for a negative focus
                // must come first, as it guards the indexing.
                if (focus_ < 0 || all[focus_].id != id)
                    for (std::size_t i = 0; i < all.size(); ++i)
                        if (all[i].id == (id == "next" ? "prev" : "next")) focus_ = static_cast<int>(i);
                return;
            }
            const Player* chosen = context_.roster && !selected_id_.empty() ? context_.roster->find(selected_id_) : nullptr;
            if (id == "add") {
                say("", false);
                renaming_id_.clear();
                text_.clear();
                go(Page::NameEntry);
            } else if (id == "rename" || id == "remove") {
                if (!chosen) {
                    // Renaming and removing need a selected player. The lookup goes by id, so a
                    // selection that is no longer in the roster also ends here with the request to
                    // choose one.
                    say(text("admin_pick_first"), true);
                    return;
                }
                say("", false);
                if (id == "rename") {
                    renaming_id_ = chosen->id;
                    text_ = chosen->name;
                    go(Page::NameEntry);
                } else {
                    remove_id_ = chosen->id;
                    remove_games_ = context_.roster->games_of(chosen->id);
                    go(Page::ConfirmRemove);
                }
            } else if (id == "overview") {
                say("", false);
                open_overview();
            } else if (id == "code") {
                say("", false);
                // Read once on entry and kept, since targets() uses it each time to decide on the
                // clear button. It must be set, with the stage and the first code reset, before
                // go() builds the page.
                code_set_ = has_code();
                code_stage_ = 0;
                first_code_.clear();
                go(Page::CodeSet);
            } else if (id == "close") {
                open_ = false;
            }
            return;
        }
        case Page::ConfirmRemove:
            if (id == "remove") remove_chosen();
            else back();
            return;
        case Page::Overview:
            if (target.kind == AdminTarget::Kind::Tab) {
                show_title(std::stoi(id.substr(4)));
                // show_title() goes back to the first page of the table, so the focus is found
                // again by the tab's id.
                focus_ = index_of(id);
            } else if (target.kind == AdminTarget::Kind::Row) {
                open_chart(std::stoi(id.substr(4)));
            } else if (id == "prev" || id == "next") {
                table_page_ = std::clamp(table_page_ + (id == "next" ? 1 : -1), 0, table_pages() - 1);
                focus_ = index_of(id);
                if (focus_ < 0) focus_ = index_of(id == "next" ? "prev" : "next");
            } else if (id == "export") {
                const std::optional<std::string> path = context_.export_all ? context_.export_all() : std::nullopt;
                if (path) say(text("overview_exported", {{"path", *path}}), false);
                else say(text("overview_export_failed"), true);
            } else if (id == "back") {
                say("", false);
                to_main();
            }
            return;
        default: return;
    }
}

int AdminScreen::index_of(const std::string& id) const {
    const std::vector<AdminTarget> all = targets();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == id) return static_cast<int>(i);
    return -1;
}

void AdminScreen::remove_chosen() {
    const Player* player = context_.roster ? context_.roster->find(remove_id_) : nullptr;
    if (!player) {
        to_main();
        return;
    }
    // Copied before the removal, because the message needs the name after the player has left the
    // roster and the pointer can no longer be relied on.
    const std::string name = player->name;
    const PlayerRoster::Result result = context_.roster->remove(remove_id_);
    if (result.ok()) {
        say(text("admin_removed", {{"name", name}}), false);
        // Cleared only when the removal succeeded. After a failure the player is still there and
        // stays selected, and to_main() returns to that line.
        if (selected_id_ == remove_id_) selected_id_.clear();
    } else {
        say(text("admin_remove_failed"), true);
    }
    to_main();
}

// --- the name -------------------------------------------------------------------

void AdminScreen::handle_name(const Input& input) {
    switch (input.kind) {
        case InputKind::TextInput: {
            // Committed text replaces what was being composed; leaving the composition in place
            // would show the syllable twice, and confirm_name() would add it again.
            composition_.clear();
            const int room = PLAYER_NAME_MAX - code_points(text_);
            if (code_points(input.text) > room) say(text("name_too_long"), true);
            // Takes as much as fits. With room for two and three characters typed, the first two
            // are kept and the message says the name is too long. A name already over the limit
            // gives a negative room and takes nothing more.
            text_ += first_code_points(input.text, std::max(0, room));
            return;
        }
        case InputKind::TextEditing: composition_ = input.text; return;
        case InputKind::Backspace:
            // While a syllable is being composed the input method takes the
            // key back itself.
            if (composition_.empty()) text_ = without_last(text_);
            return;
        case InputKind::KeyPress: {
            if (input.key == SDLK_SPACE) return;  // a typed space, which arrives as text
            // Return confirms unless the focus is on cancel, so typing a name and pressing Return
            // works without moving the focus.
            if (focus_ == index_of("cancel")) {
                say("", false);
                to_main();
                return;
            }
            confirm_name();
            return;
        }
        case InputKind::Escape: back(); return;
        case InputKind::Arrow: handle_common(input); return;
        case InputKind::PointerPress: {
            const int ok = index_of("ok");
            const int cancel = index_of("cancel");
            const std::vector<AdminTarget> all = targets();
            if (all[ok].rect.contains_point(input.x, input.y)) {
                focus_ = ok;
                confirm_name();
            } else if (all[cancel].rect.contains_point(input.x, input.y)) {
                back();
            }
            return;
        }
        default: return;
    }
}

void AdminScreen::confirm_name() {
    if (!composition_.empty()) {
        // Return while a syllable is composed: the syllable is taken as typed.
        text_ = first_code_points(text_ + composition_, PLAYER_NAME_MAX);
        composition_.clear();
    }
    if (!context_.roster) return;
    const std::string guest = text("players_guest");
    // The tidied name is what the roster gets and what the message shows, while text_ keeps the
    // typed form. The guest's label is passed along so that the roster can judge the name against
    // it in the current language.
    const std::string name = tidy_player_name(text_);
    const PlayerRoster::Result result =
        renaming_id_.empty() ? context_.roster->add(name, guest) : context_.roster->rename(renaming_id_, name, guest);
    // The two failures are told apart: a problem means the name was refused, an error that saving
    // failed. Both return with text_ untouched, so the name can be corrected or tried again
    // without typing it anew.
    if (result.problem != NameProblem::None) {
        say(text(problem_key(result.problem)), true);
        return;
    }
    if (result.error != 0) {
        say(text("admin_save_failed"), true);
        return;
    }
    if (renaming_id_.empty()) {
        // An added player becomes the selected one through the id the roster returned, and a
        // renamed one stays selected, so to_main() opens the page of the list that shows the
        // result.
        selected_id_ = result.id;
        say(text("admin_added", {{"name", name}}), false);
    } else {
        selected_id_ = renaming_id_;
        say(text("admin_renamed", {{"name", name}}), false);
    }
    text_.clear();
    to_main();
}

// --- the code ---------------------------------------------------------------------

void AdminScreen::handle_code(const Input& input) {
    switch (input.kind) {
        case InputKind::TextInput:
            // Digits are picked out one by one and everything else is dropped, so "1a2" enters 1
            // and 2. A space typed to press the focused key arrives here as text too and adds
            // nothing.
            for (char ch : input.text)
                if (ch >= '0' && ch <= '9') add_digit(ch);
            return;
        case InputKind::Backspace:
            if (!digits_.empty()) digits_.pop_back();
            return;
        case InputKind::KeyPress:
        case InputKind::PointerPress: {
            const std::vector<AdminTarget> all = targets();
            int chosen = -1;
            if (input.kind == InputKind::KeyPress) {
                // A key press acts on the focused key of the keypad, a pointer press on the one
                // under it. A press beside all keys leaves chosen at -1 and keeps the focus where
                // it was.
                chosen = focus_;
            } else {
                for (std::size_t i = 0; i < all.size(); ++i)
                    if (all[i].rect.contains_point(input.x, input.y)) chosen = static_cast<int>(i);
                if (chosen >= 0) focus_ = chosen;
            }
            if (chosen < 0 || chosen >= static_cast<int>(all.size())) return;
            const std::string& id = all[chosen].id;
            if (id.rfind("digit:", 0) == 0) {
                add_digit(id.back());
            } else if (id == "delete") {
                if (!digits_.empty()) digits_.pop_back();
            } else if (id == "close") {
                open_ = false;
            } else if (id == "cancel") {
                back();
            } else if (id == "clear") {
                if (context_.save_code_hash && context_.save_code_hash("")) say(text("code_cleared"), false);
                else say(text("code_save_failed"), true);
                to_main();
            }
            return;
        }
        case InputKind::Arrow: handle_common(input); return;
        case InputKind::Escape: back(); return;
        default: return;
    }
}

void AdminScreen::add_digit(char digit) {
    if (static_cast<int>(digits_.size()) >= kCodeLength) return;
    digits_ += digit;
    if (static_cast<int>(digits_.size()) < kCodeLength) return;
    const std::string code = digits_;
    // Emptied before the code is judged, so the boxes are clear for the next try whichever way it
    // ends; the check works on the copy.
    digits_.clear();
    if (page_ == Page::CodeAsk) {
        const std::optional<std::string> stored = context_.load_code_hash ? context_.load_code_hash() : std::nullopt;
        if (stored && code_matches(code, *stored)) {
            // The order matters. The old message goes first, then the page changes, since
            // show_pending_note() speaks only on the main page. Clearing the message afterwards
            // would wipe out the note about damaged lines.
            say("", false);
            to_main();
            show_pending_note();
        } else {
            say(text("code_wrong"), true);
        }
        return;
    }
    // A new code is entered twice. The first entry is held in first_code_ and only the second can
    // lead to saving. Entering 1234 and then 1243 gives the mismatch message, and both entries
    // start over from stage 0.
    if (code_stage_ == 0) {
        first_code_ = code;
        code_stage_ = 1;
        say("", false);
        focus_ = default_focus();
        return;
    }
    const bool same = code == first_code_;
    first_code_.clear();
    code_stage_ = 0;
    if (!same) {
        say(text("code_set_mismatch"), true);
        focus_ = default_focus();
        return;
    }
    const std::optional<std::string> hash = hash_code(code);
    // Only the hash is handed on for saving. A failed hash, a missing save function and a failed
    // save all end in the same message, and the main page follows in every case.
    if (hash && context_.save_code_hash && context_.save_code_hash(*hash)) say(text("code_set_done"), false);
    else say(text("code_save_failed"), true);
    to_main();
}

// --- the overview -------------------------------------------------------------------

void AdminScreen::open_overview() {
    const int n = static_cast<int>(context_.title_ids.size());
    // The current title is clamped into the list. Without titles, index 0 is passed, and the range
    // check in show_title() leaves the table empty. The rows must be loaded before
    // default_focus(), which looks for the first of them.
    show_title(n > 0 ? std::clamp(context_.current_title, 0, n - 1) : 0);
    page_ = Page::Overview;
    focus_ = default_focus();
}

void AdminScreen::show_title(int index) {
    title_index_ = index;
    table_page_ = 0;
    // Taken once per title shown and kept, so the weeks, the dates and a chart opened from this
    // table all count from the same moment.
    now_ = context_.clock ? context_.clock() : local_now();
    rows_.clear();
    if (context_.load_rows && index >= 0 && index < static_cast<int>(context_.title_ids.size()))
        rows_ = context_.load_rows(context_.title_ids[index]);
    // The guest has a row only with games of their own.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [](const PlayerRows& p) { return p.id.empty() && p.rows.empty(); }),
                rows_.end());
    // Built after the guest's empty entry is taken out. Row ids index overview_, while
    // open_chart() uses the same number in rows_, so the two must stay in the same order and
    // length.
    overview_ = build_overview(rows_, now_);
}

void AdminScreen::open_chart(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    SessionFileContents contents;
    contents.rows = rows_[index].rows;
    // Sorts a copy by starting time, so rows_ stays as loaded. The stable sort keeps games with
    // the same starting time in the order they had.
    std::stable_sort(contents.rows.begin(), contents.rows.end(),
                     [](const SessionRecord& a, const SessionRecord& b) { return a.started_at < b.started_at; });
    chart_ = build_records_model(contents, now_);
    chart_name_ = rows_[index].name;
    // Saved before the page changes, so that leaving the chart returns to the same row. The table
    // page is not touched, and the saved index still fits.
    chart_focus_ = focus_;
    page_ = Page::PlayerChart;
}

}  // namespace larnivo

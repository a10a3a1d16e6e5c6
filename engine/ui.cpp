// The fixed screens drawn onto the screen surface. Every position derives
// from the screen size the title chose at start-up (not from the surface's
// own size) and fixed pixel offsets.
#include "ui.h"

#include <algorithm>

#include "../shared/keyboard_nav.h"
#include "../shared/senior_helpers.h"
#include "../shared/text_lines.h"
#include "admin_draw.h"
#include "resources.h"

namespace larnivo {

namespace {

constexpr Color kWhiteLayer{255, 255, 255};

}  // namespace

// Copies the constants but only refers to the texts, so `lang` must outlive the renderer. The
// fonts are opened once, here, at the sizes in the constants, which is why set_constants keeps
// those sizes.
UIRenderer::UIRenderer(SDL_Surface* screen, const TextSource& lang, const TitleConstants& constants)
    : screen(screen), lang(lang), constants(constants) {
    font_large = load_ui_font(constants.font_size_large);
    font_medium = load_ui_font(constants.font_size_medium);
    font_small = load_ui_font(constants.font_size_small);
    // Inside the constructor `constants` means the parameter; `this->constants` hands over the
    // renderer's own copy, which outlives play_. The medium font must be open by now, since it is
    // dereferenced.
    play_ = std::make_unique<PlayScreen>(this->constants, *font_medium);
}

void UIRenderer::draw_play(const PlayView& play) { play_->draw(screen, play, true); }

// The title and subtitle hang from the top and the three lines of keys from the bottom, so a
// taller screen widens only the gap between them: at a height of 768 they stand at 120 and 190,
// then at 598, 648 and 683.
void UIRenderer::draw_menu() {
    const int w = constants.screen_width;
    const int h = constants.screen_height;
    const Palette& c = constants.colors;
    draw_text(screen, *font_large, lang.get_title(), c.BLACK, Anchor::Center, w / 2, 120);
    draw_text(screen, *font_medium, lang.get_subtitle(), c.DARK_GRAY, Anchor::Center, w / 2, 190);
    draw_text(screen, *font_medium, lang.get_text("press_space"), c.BLACK, Anchor::Center, w / 2, h - 170);
    draw_text(screen, *font_small, lang.get_text("controls"), c.DARK_GRAY, Anchor::Center, w / 2, h - 120);
    draw_text(screen, *font_small, lang.get_text("press_i"), c.DARK_GRAY, Anchor::Center, w / 2, h - 85);
    draw_button(screen, menu_records_button(constants), lang.get_text("press_r"), *font_small, c.WHITE,
                c.PANEL_BORDER, c.BLACK);
}

// Repeats by hand the texts, sizes and colours of draw_menu, of draw_speech_switch with the switch
// off, and of draw_title_button. A change to one of those must be made here too, or a text is
// rendered ahead that the menu does not draw. The player's greeting and button are not in the
// list.
std::vector<DrawnText> first_menu_texts(const TextSource& lang, const TitleConstants& k, bool title_button) {
    const Palette& c = k.colors;
    std::vector<DrawnText> texts{
        {k.font_size_large, lang.get_title(), c.BLACK},
        {k.font_size_medium, lang.get_subtitle(), c.DARK_GRAY},
        {k.font_size_medium, lang.get_text("press_space"), c.BLACK},
        {k.font_size_small, lang.get_text("controls"), c.DARK_GRAY},
        {k.font_size_small, lang.get_text("press_i"), c.DARK_GRAY},
        {k.font_size_small, lang.get_text("press_r"), c.BLACK},
        {k.font_size_small, lang.get_text("speech_off_label"), c.BLACK},
    };
    if (title_button) texts.push_back({k.font_size_small, lang.get_text("press_g"), c.BLACK});
    return texts;
}

void UIRenderer::draw_title_button(const std::string& label) {
    const Palette& c = constants.colors;
    draw_button(screen, menu_titles_button(constants), label, *font_small, c.WHITE, c.PANEL_BORDER, c.BLACK);
}

// The heading, one card per title (its name, and below it its line), the
// focus ring round the focused card, and the hint at the bottom.
void UIRenderer::draw_titles(const TitlesView& titles) {
    const int w = constants.screen_width;
    const Palette& c = constants.colors;
    draw_text(screen, *font_large, titles.heading, c.BLACK, Anchor::Center, w / 2, titles_heading_y(constants));
    for (const TitleCardView& card : titles.cards) {
        draw_panel(screen, card.rect, c.WHITE, c.PANEL_BORDER, 18, 2);
        // The name and the line stand above and below the card's middle row, but across they are
        // centred on the screen, not on the card, so the cards must be centred on the screen too.
        // A card at y 200 and 140 high has its middle at 270, its name at 244 and its line at 304.
        const int middle = card.rect.y + card.rect.height / 2;
        draw_text(screen, *font_medium, card.name, c.BLACK, Anchor::Center, w / 2, middle - 26);
        draw_text(screen, *font_small, card.line, c.DARK_GRAY, Anchor::Center, w / 2, middle + 34);
    }
    // A focus outside the list, such as -1, draws no ring. The ring waits for the end of the loop
    // so that no later card covers it.
    if (titles.focus >= 0 && titles.focus < static_cast<int>(titles.cards.size()))
        draw_rect_focus(screen, titles.cards[titles.focus].rect, c.ACCENT);
    draw_text(screen, *font_small, titles.hint, c.DARK_GRAY, Anchor::Center, w / 2, titles_hint_y(constants));
}

// The heading, the damaged-list note under it, the page's cards (each name
// at the largest size that fits its card), the focus ring, 이전 and 다음 with
// the page line between them, and the hint at the bottom.
void UIRenderer::draw_players(const PlayersView& players) {
    const int w = constants.screen_width;
    const Palette& c = constants.colors;
    draw_text(screen, *font_large, players.heading, c.BLACK, Anchor::Center, w / 2, picker_heading_y(constants));
    if (!players.note.empty())
        draw_text(screen, *font_small, players.note, c.ERROR, Anchor::Center, w / 2, picker_note_y(constants));
    constexpr int kNameInset = 24;  // pixels each side
    for (const PlayerCardView& card : players.cards) {
        draw_panel(screen, card.rect, c.WHITE, c.PANEL_BORDER, 18, 2);
        const int room = card.rect.width - 2 * kNameInset;
        // The width left between the insets decides the font: a card 300 pixels wide leaves 252,
        // so a 250-pixel name keeps the medium font and a 260-pixel one takes the small.
        const Font& font = font_medium->measure(card.name) <= room ? *font_medium : *font_small;
        draw_text(screen, font, card.name, c.BLACK, Anchor::Center, card.rect.centerx(), card.rect.centery());
    }
    // An empty label leaves its button out, just as an empty note or page line leaves out its
    // text.
    if (!players.prev_label.empty())
        draw_button(screen, players.prev, players.prev_label, *font_small, c.WHITE, c.PANEL_BORDER, c.BLACK);
    if (!players.next_label.empty())
        draw_button(screen, players.next, players.next_label, *font_small, c.WHITE, c.PANEL_BORDER, c.BLACK);
    if (!players.page_line.empty())
        draw_text(screen, *font_small, players.page_line, c.DARK_GRAY, Anchor::Center, w / 2, picker_page_y(constants));
    // Here the focus is a rectangle, not an index as in draw_titles, so the ring can stand round a
    // button as well as a card. It is drawn after them all to lie on top.
    if (players.focus) draw_rect_focus(screen, *players.focus, c.ACCENT);
    // Too wide for a narrow screen: its two sentences on two lines.
    const std::size_t split = players.hint.find(". ");
    // The hint is split only if it is wider than the screen less 40 pixels and holds a full stop
    // followed by a space. The first part keeps its full stop and the second skips the space: in
    // "Ab. Cd" split is 2, giving "Ab." and "Cd". Moving them half a line skip up and down keeps
    // the pair centred on the row of the single line.
    if (font_small->measure(players.hint) > w - 40 && split != std::string::npos) {
        const int half = font_small->line_skip() / 2;
        draw_text(screen, *font_small, players.hint.substr(0, split + 1), c.DARK_GRAY, Anchor::Center, w / 2,
                  picker_hint_y(constants) - half);
        draw_text(screen, *font_small, players.hint.substr(split + 2), c.DARK_GRAY, Anchor::Center, w / 2,
                  picker_hint_y(constants) + half);
    } else {
        draw_text(screen, *font_small, players.hint, c.DARK_GRAY, Anchor::Center, w / 2, picker_hint_y(constants));
    }
}

void UIRenderer::draw_menu_player(const std::string& greeting, const std::string& button_label) {
    const Palette& c = constants.colors;
    if (!greeting.empty())
        draw_text(screen, *font_medium, greeting, c.HEADER, Anchor::Center, constants.screen_width / 2,
                  menu_greeting_y(constants));
    if (!button_label.empty())
        draw_button(screen, menu_players_button(constants), button_label, *font_small, c.WHITE, c.PANEL_BORDER,
                    c.BLACK);
}

void UIRenderer::draw_records_headed(const RecordsModel& records, const std::string& heading) {
    // Made at the first call of this or of draw_records; both then share the one screen until
    // set_constants drops it.
    if (!records_) records_ = std::make_unique<RecordsScreen>(lang, constants);
    records_->draw(screen, records, heading);
}

void UIRenderer::draw_admin_screen(const AdminView& view) { draw_admin(*this, view); }

// Takes the whole of `next`, then puts back the five values the open fonts and the layout were set
// up with; a further size field in the constants would need the same. The play screen gets the
// merged result, not `next`, so that it agrees with the other screens on the size.
void UIRenderer::set_constants(const TitleConstants& next) {
    const TitleConstants kept = constants;
    constants = next;
    constants.screen_width = kept.screen_width;
    constants.screen_height = kept.screen_height;
    constants.font_size_large = kept.font_size_large;
    constants.font_size_medium = kept.font_size_medium;
    constants.font_size_small = kept.font_size_small;
    play_->set_constants(constants);
    records_.reset();  // made again, with the new constants, when next shown
}

// The button below the records button, and a note in a framed box at the
// middle of the screen, clear of the menu's lines, in black on white so
// that it reads as well as the rest.
void UIRenderer::draw_speech_switch(bool on, const std::string& note) {
    const Palette& c = constants.colors;
    draw_button(screen, menu_speech_button(constants), lang.get_text(on ? "speech_on_label" : "speech_off_label"),
                *font_small, c.WHITE, c.PANEL_BORDER, c.BLACK);
    if (note.empty()) return;
    const Rect box = speech_note_box(note);
    const Rect frame = box.inflate(36, 20);
    fill_rounded_rect(screen, frame, c.WHITE, 14);
    draw_rounded_outline(screen, frame, c.ERROR, 3, 14);
    draw_text(screen, *font_small, note, c.BLACK, Anchor::TopLeft, box.x, box.y);
}

// Measured in the small font, the one draw_speech_switch writes the note in; with another font
// there the note would no longer sit centred in its frame.
Rect UIRenderer::speech_note_box(const std::string& note) const {
    return Rect::centered(constants.screen_width / 2, constants.screen_height / 2, font_small->measure(note),
                          font_small->height());
}

void UIRenderer::draw_records(const RecordsModel& records) {
    if (!records_) records_ = std::make_unique<RecordsScreen>(lang, constants);
    records_->draw(screen, records);
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                              const std::vector<std::string>& right_lines) {
    const int w = constants.screen_width;
    const Palette& c = constants.colors;
    draw_panel(screen, top_bar_rect(), c.WHITE, c.PANEL_BORDER, 18, 2);
    // Lines start at 30, 60 and 90. The bar ends at 112, so a fourth line on either side would
    // start at 120, below it.
    int y = 30;
    for (const std::string& line : left_lines) {
        draw_text(screen, *font_small, line, c.BLACK, Anchor::TopLeft, 40, y);
        y += 30;
    }
    if (!center_line.empty()) draw_text(screen, *font_medium, center_line, c.HEADER, Anchor::Center, w / 2, 54);
    y = 30;
    for (const std::string& line : right_lines) {
        draw_text(screen, *font_small, line, c.BLACK, Anchor::TopRight, w - 40, y);
        y += 30;
    }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
    const Rect frame = feedback_frame(text);
    // Takes off again what feedback_frame added round the text, so the text starts where it was
    // measured to stand.
    const Rect box = frame.inflate(-36, -20);
    fill_rounded_rect(screen, frame, constants.colors.WHITE, 14);
    draw_rounded_outline(screen, frame, color, 3, 14);
    draw_text(screen, *font_medium, text, color, Anchor::TopLeft, box.x, box.y);
}

// The white layer, the title, the summary lines 42 pixels apart and the hint
// of a completion screen, each centred on the screen's middle column at the
// given offsets from its middle row.
void UIRenderer::draw_completion(int alpha, const std::string& title_key, int title_dy,
                                  const std::vector<std::string>& summary_lines, int lines_dy,
                                  const std::string& hint_key, int hint_dy) {
    const int w = constants.screen_width;
    const int h = constants.screen_height;
    const Palette& c = constants.colors;
    // compose_frame has drawn nothing but the background before this, so the translucent white
    // only lightens that colour.
    fill_translucent(screen, kWhiteLayer, alpha);
    draw_text(screen, *font_large, lang.get_text(title_key), c.SUCCESS, Anchor::Center, w / 2, h / 2 + title_dy);
    // From draw_level_complete the lines stand at -20, 22 and 64 from the middle row; a fourth
    // would come at 106, on top of the hint at 110. draw_game_complete has the same limit: its
    // fourth line would be at 116 and its hint is at 115.
    int y = h / 2 + lines_dy;
    for (const std::string& line : summary_lines) {
        draw_text(screen, *font_medium, line, c.BLACK, Anchor::Center, w / 2, y);
        y += 42;
    }
    draw_text(screen, *font_small, lang.get_text(hint_key), c.DARK_GRAY, Anchor::Center, w / 2, h / 2 + hint_dy);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) {
    // After the last level the game-complete screen follows instead, so the
    // hint leads to the menu only if a caller ever shows this screen then.
    draw_completion(215, "complete", -80, summary_lines, -20, is_last_level ? "menu" : "next_level", 110);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    draw_completion(225, "all_complete", -70, summary_lines, -10, "menu", 115);
}

// 24 pixels, or the small font's line skip where that is taller: a fixed
// 24-pixel step would stack the lines of a taller font over one another.
int UIRenderer::guide_line_step() const { return std::max(kGuideLineStepMin, font_small->line_skip()); }

void UIRenderer::draw_license(int scroll_offset) {
    const int w = constants.screen_width;
    const int h = constants.screen_height;
    const Palette& c = constants.colors;
    draw_text(screen, *font_large, lang.get_text("license_title"), c.BLACK, Anchor::Center, w / 2, 54);
    const std::vector<std::string> lines = split_at_line_feeds(lang.get_license_text(), FinalLineFeed::EndsLastLine);
    const int step = guide_line_step();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = 110 + step * (static_cast<int>(i) - scroll_offset);
        // Keeps the text clear of the heading above and the hint below. The offset is not limited
        // here: one well beyond the last line leaves the page without text.
        if (y < 80 || y > h - 60) continue;
        // An empty line keeps its place as a single space.
        draw_text(screen, *font_small, lines[i].empty() ? " " : lines[i], c.BLACK, Anchor::TopLeft, 42, y);
    }
    draw_text(screen, *font_small, lang.get_text("press_esc"), c.DARK_GRAY, Anchor::Center, w / 2, h - 26);
}

namespace {

// Beyond what is drawn, so that no anti-aliased edge is left out.
constexpr int kAreaMargin = 8;

}  // namespace

std::optional<std::vector<Rect>> UIRenderer::changed_areas(const FrameView& before, const FrameView& after) const {
    using namespace GAME_STATES;
    // Both views must hold a play part, since it is dereferenced below; without one, or in another
    // state, the whole frame is composed.
    auto on_play = [](const FrameView& v) { return (v.state == PLAYING || v.state == FEEDBACK) && v.play; };
    if (!on_play(before) || !on_play(after)) return std::nullopt;
    // Everything but the score, the focus and the message must be the same:
    // `after` with those three taken from `before` must equal `before`.
    FrameView rest = after;
    // PLAYING and FEEDBACK go through the same branch of compose_frame, so a change between the
    // two alone alters no pixel and must not count as a difference.
    rest.state = before.state;
    rest.play->hud_right = before.play->hud_right;
    rest.play->focus = before.play->focus;
    rest.feedback_visible = before.feedback_visible;
    rest.feedback_text = before.feedback_text;
    rest.feedback_color = before.feedback_color;
    if (rest != before) return std::nullopt;

    // An empty list is not the same as nothing: it says that the two frames look alike, while
    // nothing asks for the whole frame.
    std::vector<Rect> areas;
    if (after.play->hud_right != before.play->hud_right) areas.push_back(top_bar_rect().inflate(kAreaMargin, kAreaMargin));
    if (after.play->focus != before.play->focus) {
        // The ring stands 6 pixels round the answer (draw_rect_focus).
        const std::vector<Rect>& options = after.play->layout.options;
        // The old ring must be wiped and the new one drawn, so both answers count. A focus outside
        // the list has no ring and adds no area: with four answers, moving from -1 to 2 gives one
        // rectangle, from 1 to 2 two.
        for (const int focus : {before.play->focus, after.play->focus})
            if (focus >= 0 && focus < static_cast<int>(options.size()))
                areas.push_back(options[static_cast<std::size_t>(focus)].inflate(4 * kAreaMargin, 4 * kAreaMargin));
    }
    // While the message is hidden in both views its text and colour may differ freely, since
    // compose_frame does not draw them.
    const bool message_changed = after.feedback_visible != before.feedback_visible ||
                                 (after.feedback_visible && (after.feedback_text != before.feedback_text ||
                                                             after.feedback_color != before.feedback_color));
    if (message_changed) {
        // Another text can have a frame of another width, so the old frame is wiped as well as the
        // new one drawn: a message that appears gives one rectangle, one that changes its text
        // gives two.
        for (const FrameView* v : {&before, &after})
            if (v->feedback_visible) areas.push_back(feedback_frame(v->feedback_text).inflate(kAreaMargin, kAreaMargin));
    }
    return areas;
}

// Used both to draw the bar and to say where it changed, so the two cannot drift apart. On a
// screen 1024 wide it runs from 20 to 1004 across and from 16 to 112 down.
Rect UIRenderer::top_bar_rect() const { return Rect{20, 16, constants.screen_width - 40, 96}; }

// Measured in the medium font, the one draw_feedback writes in. The width follows the text, so
// changed_areas asks for the frame of each view's own text.
Rect UIRenderer::feedback_frame(const std::string& text) const {
    const Rect box = Rect::centered(constants.screen_width / 2, constants.screen_height - 52,
                                    font_medium->measure(text), font_medium->height());
    return box.inflate(36, 20);
}

// A state whose part of the view is missing, such as RECORDS without records, leaves the bare
// background, and so does a state with no branch here.
void compose_frame(const FrameView& view, ScreenRenderer& renderer, SDL_Surface* screen, Color background) {
    using namespace GAME_STATES;
    // UIRenderer draws to the surface it was last given, so this must come before any drawing, or
    // the shapes would go to the previous surface.
    renderer.begin_frame(screen);
    fill_screen(screen, background);
    if (view.state == MENU) {
        renderer.draw_menu();
        if (!view.title_button.empty()) renderer.draw_title_button(view.title_button);
        renderer.draw_speech_switch(view.speech_on, view.speech_note);
        if (!view.greeting.empty() || !view.players_button.empty())
            renderer.draw_menu_player(view.greeting, view.players_button);
    } else if (view.state == PLAYING || view.state == FEEDBACK) {
        // The message comes after the play screen so that it lies over it, and it is drawn even
        // without a play part. changed_areas rests on this branch: something new drawn here from
        // the view must be compared there too, or a partly composed frame would show it stale.
        if (view.play) {
            renderer.draw_top_bar(view.play->hud_left, view.play->hud_center, view.play->hud_right);
            renderer.draw_play(*view.play);
        }
        if (view.feedback_visible) renderer.draw_feedback(view.feedback_text, view.feedback_color);
    } else if (view.state == LEVEL_COMPLETE) {
        renderer.draw_level_complete(view.summary_lines, false);
    } else if (view.state == GAME_COMPLETE) {
        renderer.draw_game_complete(view.summary_lines);
    } else if (view.state == LICENSE) {
        renderer.draw_license(view.guide_scroll);
    } else if (view.state == RECORDS && view.records) {
        // An empty heading asks for the records under the title's own; a renderer that does not
        // override draw_records_headed draws the same in both cases.
        if (view.records_heading.empty()) {
            renderer.draw_records(*view.records);
        } else {
            renderer.draw_records_headed(*view.records, view.records_heading);
        }
    } else if (view.state == TITLES && view.titles) {
        renderer.draw_titles(*view.titles);
    } else if (view.state == PLAYERS && view.players) {
        renderer.draw_players(*view.players);
    } else if (view.state == ADMIN && view.admin) {
        renderer.draw_admin_screen(*view.admin);
    }
}

}  // namespace larnivo

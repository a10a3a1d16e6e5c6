// The game flow: the table of inputs by state, and the few steps that carry
// out its commands.
#include "game_flow.h"

#include <algorithm>
#include <limits>

#include "../shared/keyboard_nav.h"
#include "../shared/text_lines.h"
#include "../shared/texts.h"

namespace larnivo {

namespace {

using namespace GAME_STATES;

// The picker's page buttons among its focus targets (entries are 0 and up).
constexpr int kPrevTarget = -1;
constexpr int kNextTarget = -2;

bool in(const std::string& state, std::initializer_list<const std::string*> states) {
    for (const std::string* s : states)
        if (state == *s) return true;
    return false;
}

}  // namespace

GameFlow::GameFlow(const TitleSettings& settings, const TitleConstants& constants, LevelSource& levels,
                   const TextSource& texts, SessionLogger& log, RecordsLoader load_records)
    : settings_(settings),
      constants_(constants),
      levels_(levels),
      texts_(texts),
      log_(log),
      load_records_(std::move(load_records)) {
    guide_lines_ = static_cast<int>(split_at_line_feeds(texts_.get_license_text(), FinalLineFeed::EndsLastLine).size());
    s_.feedback_color = constants_.colors.SUCCESS;
}

// The table. Rows are inputs, columns the states; "-" is nothing.
//
//                MENU       PLAYING          FEEDBACK  LEVEL_COMPLETE  GAME_COMPLETE  LICENSE           RECORDS  TITLES
//   KeyPress     Start      Choose(focused)  -         NextLevel       Menu           -                 Menu     ChooseTitle(focused)
//   PointerPress Start or   Choose(hit)      -         NextLevel       Menu           Menu              Menu     ChooseTitle(hit)
//                Records,
//                Titles or
//                SpeechToggle
//                (on their buttons)
//   Escape       -          Menu (stopped)   Menu      -               -              Menu              Menu     Menu
//   Arrow        -          MoveFocus        -         -               -              Scroll (Up, Down) -        MoveFocus
//   GuideKey     Guide      -                -         -               -              -                 -        -
//   RecordsKey   Records    -                -         -               -              -                 -        -
//   TitlesKey    Titles†    -                -         -               -              -                 -        -
//   ScrollLines  -          -                -         -               -              Scroll            -        -
//   Close        Quit       Quit             Quit      Quit            Quit           Quit              Quit     Quit
//   PageStart    Start*     -                -         -               -              -                 -        -
//   PageNext     -          -                -         NextLevel       -              -                 -        -
//   PageMenu     -          -                -         Menu*           Menu*          Menu*             -        -
//   PageChoose   -          Choose(option)   -         -               -              -                 -        -
//   PageTitle    ChooseTitle(its id)‡  -     -         -               -              -                 -        -
//   SpeechKey    Speech-    SpeechRepeat     Speech-   -               -              -                 -        -
//                Toggle                      Repeat
//   PageSpeechOn SpeechOn in every state; PageSpeechOff SpeechOff in every state
//   PageSpeech-  -          SpeechRepeat     Speech-   -               -              -                 -        -
//   Repeat                                   Repeat
//
// Where sources differ on purpose:
//   - a pointer press in PLAYING answers with the button under it, and does
//     nothing beside the buttons; Space and Return answer with the focused one;
//   - a press on the guide page goes back, the keys Space and Return do not
//     (Escape does); a finger there may also drag the text, so its press
//     counts when it is lifted without having scrolled (input.cpp);
//   - Start* from the page also clears the screen fields (message, score
//     line, the guide's scroll), since the page may come back to its menu
//     from any screen;
//   - Menu* from the page clears the same fields, and records a game left
//     between levels as stopped; the keys and presses keep the guide's scroll;
//   - every press (KeyPress, PointerPress, the page's buttons) that comes
//     within PRESS_BOUNCE_MS of a press that changed the screen is ignored, as the
//     second half of one double press (see handle());
//   - † the chooser (its key and its button) only where it is this
//     program's screen and more than one title is listed; a press in the
//     chooser beside its cards does nothing;
//   - ‡ a listed id only; the page's chooser has its own press rule, so its
//     choice is no press here: the bounce neither ignores it nor starts;
//   - a pointer press on the menu's reading-aloud button is SpeechToggle, as
//     S is there (the page has its own switch and sends PageSpeechOn/Off).
//
// Players on a shared device add two states and a few inputs. With nobody
// set up (no picker entries) only Ctrl+Alt+M does anything new.
//
//                MENU              PLAYERS                     ADMIN
//   KeyPress     (as above)        ChoosePlayer or PlayersPage AdminInput
//                                  (the focused target)
//   PointerPress Players on the    ChoosePlayer (a card) or    AdminInput
//                P button, else    PlayersPage (이전, 다음);
//                as above          beside them nothing
//   Arrow        -                 MoveFocus                   AdminInput
//   ScrollLines  -                 PlayersPage (where it is)   AdminInput
//   PlayersKey   Players           -                           AdminInput
//   AdminKeys    Admin             Admin                       AdminInput
//   Close        Quit              Quit                        Quit
//   any other    (as above)        -                           AdminInput
//
//   - the picker opens (Players) only with entries; the menu's P button is
//     shown and pressed only then;
//   - on the care worker's screen every input but Close goes to the screen
//     (AdminHooks::handle) after the bounce rule; when it closes, the flow
//     shows the picker when players are set up, else the menu;
//   - the menu left untouched for MENU_IDLE_MS goes back to the picker
//     (idle_check), only with players set up and only from the menu.
std::optional<GameFlow::Chosen> GameFlow::choose(const Input& input) const {
    const std::string& st = s_.state;
    if (st == ADMIN) {
        if (input.kind == InputKind::Close) return Chosen{Command::Quit};
        if (admin_.handle) return Chosen{Command::AdminInput};
        return std::nullopt;
    }
    if (input.kind == InputKind::AdminKeys) {
        if (admin_.handle && in(st, {&MENU, &PLAYERS})) return Chosen{Command::Admin};
        return std::nullopt;
    }
    if (st == PLAYERS) {
        const std::vector<std::pair<Rect, int>> targets = picker_targets();
        const auto act_on = [](int target) {
            // Entry indexes are 0 and above; -1 and +1 below 0 name 이전 and 다음.
            return target >= 0 ? Chosen{Command::ChoosePlayer, target}
                               : Chosen{Command::PlayersPage, target == kPrevTarget ? -1 : 1};
        };
        switch (input.kind) {
            case InputKind::KeyPress:
                if (s_.keyboard_focus_index >= 0 && s_.keyboard_focus_index < static_cast<int>(targets.size()))
                    return act_on(targets[static_cast<std::size_t>(s_.keyboard_focus_index)].second);
                return std::nullopt;
            case InputKind::PointerPress:
                for (const auto& [rect, target] : targets)
                    if (rect.contains_point(input.x, input.y)) return act_on(target);
                return std::nullopt;
            case InputKind::Arrow:
                if (input.key == SDLK_TAB) return std::nullopt;
                return Chosen{Command::MoveFocus};
            case InputKind::ScrollLines: {
                const int delta = input.amount < 0 ? -1 : 1;
                const int page = s_.players_page + delta;
                if (input.amount != 0 && page >= 0 && page < s_.picker.pages) return Chosen{Command::PlayersPage, delta};
                return std::nullopt;
            }
            case InputKind::Close:
                return Chosen{Command::Quit};
            case InputKind::PageSpeechOn:
                return Chosen{Command::SpeechOn};
            case InputKind::PageSpeechOff:
                return Chosen{Command::SpeechOff};
            default:
                return std::nullopt;
        }
    }
    switch (input.kind) {
        case InputKind::KeyPress:
            if (st == MENU) return Chosen{Command::Start};
            if (st == PLAYING) return Chosen{Command::Choose, s_.keyboard_focus_index};
            if (st == LEVEL_COMPLETE) return Chosen{Command::NextLevel};
            if (in(st, {&GAME_COMPLETE, &RECORDS})) return Chosen{Command::Menu};
            if (st == TITLES) return Chosen{Command::ChooseTitle, s_.keyboard_focus_index};
            return std::nullopt;
        case InputKind::PointerPress:
            if (st == MENU) {
                if (players_on() && menu_players_button(constants_).contains_point(input.x, input.y))
                    return Chosen{Command::Players};
                if (menu_speech_button(constants_).contains_point(input.x, input.y))
                    return Chosen{Command::SpeechToggle};
                if (menu_records_button(constants_).contains_point(input.x, input.y)) return Chosen{Command::Records};
                if (title_button_shown() && menu_titles_button(constants_).contains_point(input.x, input.y))
                    return Chosen{Command::Titles};
                return Chosen{Command::Start};
            }
            if (st == TITLES) {
                for (std::size_t i = 0; i < s_.title_cards.size(); ++i)
                    if (s_.title_cards[i].contains_point(input.x, input.y))
                        return Chosen{Command::ChooseTitle, static_cast<int>(i)};
                return std::nullopt;
            }
            if (st == PLAYING) {
                const std::vector<Rect>& rects = s_.layout.options;
                for (std::size_t i = 0; i < rects.size(); ++i)
                    if (rects[i].contains_point(input.x, input.y)) return Chosen{Command::Choose, static_cast<int>(i)};
                return std::nullopt;
            }
            if (st == LEVEL_COMPLETE) return Chosen{Command::NextLevel};
            if (in(st, {&GAME_COMPLETE, &LICENSE, &RECORDS})) return Chosen{Command::Menu};
            return std::nullopt;
        case InputKind::Escape:
            if (in(st, {&PLAYING, &FEEDBACK, &LICENSE, &RECORDS, &TITLES})) return Chosen{Command::Menu};
            return std::nullopt;
        case InputKind::Arrow:
            // Tab is the care worker's screen's alone.
            if (input.key == SDLK_TAB) return std::nullopt;
            if (in(st, {&PLAYING, &TITLES})) return Chosen{Command::MoveFocus};
            if (st == LICENSE && (input.key == SDLK_UP || input.key == SDLK_DOWN))
                return Chosen{Command::Scroll, -1, input.key == SDLK_UP ? -1 : 1};
            return std::nullopt;
        case InputKind::GuideKey:
            if (st == MENU) return Chosen{Command::Guide};
            return std::nullopt;
        case InputKind::RecordsKey:
            if (st == MENU) return Chosen{Command::Records};
            return std::nullopt;
        case InputKind::TitlesKey:
            if (st == MENU && title_button_shown()) return Chosen{Command::Titles};
            return std::nullopt;
        case InputKind::PageTitle: {
            if (st != MENU || !switch_title_) return std::nullopt;
            const auto found = std::find(title_ids_.begin(), title_ids_.end(), input.title);
            if (found == title_ids_.end()) return std::nullopt;
            return Chosen{Command::ChooseTitle, static_cast<int>(found - title_ids_.begin())};
        }
        case InputKind::ScrollLines:
            if (st == LICENSE) return Chosen{Command::Scroll, -1, input.amount};
            return std::nullopt;
        case InputKind::Close:
            return Chosen{Command::Quit};
        case InputKind::PageStart:
            if (st == MENU) return Chosen{Command::Start};
            return std::nullopt;
        case InputKind::PageNext:
            if (st == LEVEL_COMPLETE) return Chosen{Command::NextLevel};
            return std::nullopt;
        case InputKind::PageMenu:
            if (in(st, {&LEVEL_COMPLETE, &GAME_COMPLETE, &LICENSE})) return Chosen{Command::Menu};
            return std::nullopt;
        case InputKind::PageChoose:
            if (st == PLAYING && input.option >= 0 && input.option < static_cast<int>(s_.layout.options.size()))
                return Chosen{Command::Choose, input.option};
            return std::nullopt;
        case InputKind::SpeechKey:
            if (st == MENU) return Chosen{Command::SpeechToggle};
            if (in(st, {&PLAYING, &FEEDBACK})) return Chosen{Command::SpeechRepeat};
            return std::nullopt;
        case InputKind::PageSpeechOn:
            return Chosen{Command::SpeechOn};
        case InputKind::PageSpeechOff:
            return Chosen{Command::SpeechOff};
        case InputKind::PageSpeechRepeat:
            if (in(st, {&PLAYING, &FEEDBACK})) return Chosen{Command::SpeechRepeat};
            return std::nullopt;
        case InputKind::PlayersKey:
            if (st == MENU && players_on()) return Chosen{Command::Players};
            return std::nullopt;
        case InputKind::AdminKeys:
        case InputKind::TextInput:
        case InputKind::TextEditing:
        case InputKind::Backspace:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Command> GameFlow::command_for(const Input& input) const {
    const std::optional<Chosen> chosen = choose(input);
    if (!chosen) return std::nullopt;
    return chosen->command;
}

bool is_press(InputKind kind) {
    switch (kind) {
        case InputKind::KeyPress:
        case InputKind::PointerPress:
        case InputKind::PageStart:
        case InputKind::PageNext:
        case InputKind::PageMenu:
        case InputKind::PageChoose:
            return true;
        default:
            return false;
    }
}

bool GameFlow::handle(const Input& input) {
    // Any input at all, carried out or not, shows someone is at the device.
    idle_since_ms_ = input.time_ms;
    const bool press = is_press(input.kind);
    if (press && screen_changed_ms_ && input.time_ms >= *screen_changed_ms_ &&
        input.time_ms - *screen_changed_ms_ < PRESS_BOUNCE_MS)
        return false;
    const std::optional<Chosen> chosen = choose(input);
    if (!chosen) return false;
    const Command c = chosen->command;
    if (c == Command::AdminInput) {
        const AdminStep step = admin_.handle(input);
        if (!step.open) close_admin();
        if (press && (step.changed || !step.open)) screen_changed_ms_ = input.time_ms;
        return true;
    }
    carry_out(*chosen, input);
    if (press && (c == Command::Start || c == Command::NextLevel || c == Command::Menu || c == Command::Records ||
                  c == Command::Titles || c == Command::ChooseTitle || c == Command::Players ||
                  c == Command::ChoosePlayer || c == Command::PlayersPage))
        screen_changed_ms_ = input.time_ms;
    return true;
}

void GameFlow::carry_out(const Chosen& chosen, const Input& input) {
    switch (chosen.command) {
        case Command::Start: start_game(input.kind == InputKind::PageStart); return;
        case Command::Choose: answer(chosen.option); return;
        case Command::MoveFocus:
            if (s_.state == PLAYERS) {
                std::vector<Rect> rects;
                for (const auto& target : picker_targets()) rects.push_back(target.first);
                s_.keyboard_focus_index = move_rect_focus(rects, s_.keyboard_focus_index, input.key);
                return;
            }
            s_.keyboard_focus_index = move_rect_focus(s_.state == TITLES ? s_.title_cards : s_.layout.options,
                                                      s_.keyboard_focus_index, input.key);
            return;
        case Command::NextLevel: next_level(); return;
        case Command::Menu: to_menu(input); return;
        case Command::Guide: s_.state = LICENSE; return;
        case Command::Records:
            s_.records = load_records_ ? load_records_() : RecordsModel{};
            s_.state = RECORDS;
            return;
        case Command::Scroll: scroll(chosen.lines); return;
        case Command::Quit: finish_open_session(); return;
        case Command::Titles: open_titles(); return;
        case Command::ChooseTitle: choose_title(chosen.option); return;
        case Command::SpeechToggle:
        case Command::SpeechOn:
        case Command::SpeechOff:
        case Command::SpeechRepeat: return;  // the controller's ReadAloud
        case Command::Players: open_players(); return;
        case Command::ChoosePlayer: choose_player(chosen.option); return;
        case Command::PlayersPage: turn_players_page(chosen.option); return;
        case Command::Admin:
            if (admin_.open) admin_.open();
            s_.state = ADMIN;
            return;
        case Command::AdminInput: return;  // handle() gives it to the screen
    }
}

// --- the steps --------------------------------------------------------------------

void GameFlow::start_game(bool clear_screen_fields) {
    s_.total_score = 0;
    s_.total_trials = 0;
    if (clear_screen_fields) {
        s_.license_scroll_offset = 0;
        s_.summary_lines.clear();
        s_.feedback_text.clear();
        s_.feedback_timer = 0;
    }
    start_level(0);
}

void GameFlow::start_level(int level_index) {
    ensure_session_started();
    levels_.start_level(level_index);
    prepare_trial();
}

void GameFlow::prepare_trial() {
    const Trial* trial = levels_.get_current_trial();
    s_.layout = layout_play(trial ? static_cast<int>(trial->options.size()) : 0, constants_, settings_);
    s_.keyboard_focus_index = 0;
    s_.state = PLAYING;
}

void GameFlow::answer(int option_index) {
    if (option_index < 0 || option_index >= static_cast<int>(s_.layout.options.size())) return;
    const bool right = levels_.check_answer(option_index);
    ++s_.total_trials;
    if (right) {
        ++s_.total_score;
        log_.increment(SessionCounter::CorrectActions);
    } else {
        log_.increment(SessionCounter::WrongActions);
    }
    log_.set_metric(SessionCounter::Score, s_.total_score);
    s_.feedback_text = texts_.get_text(right ? "correct" : "wrong");
    s_.feedback_color = right ? constants_.colors.SUCCESS : constants_.colors.ERROR;
    s_.feedback_timer = constants_.feedback_duration;
    s_.state = FEEDBACK;
}

void GameFlow::tick() {
    if (s_.feedback_timer <= 0) return;
    --s_.feedback_timer;
    if (s_.feedback_timer == 0 && s_.state == FEEDBACK) after_feedback();
}

void GameFlow::after_feedback() {
    if (levels_.next_trial()) {
        prepare_trial();
        return;
    }
    const LevelInfo info = levels_.get_level_info();
    s_.summary_lines = {level_score_line(info.score, info.total_questions)};
    if (levels_.is_last_level()) {
        s_.state = GAME_COMPLETE;
        if (s_.session_active) {
            s_.session_active = false;
            log_.finish("completed");
        }
    } else {
        s_.state = LEVEL_COMPLETE;
    }
}

void GameFlow::next_level() {
    levels_.next_level();
    start_level(levels_.current_level());
}

void GameFlow::to_menu(const Input& input) {
    const bool from_page = input.kind == InputKind::PageMenu;
    // Leaving a game before its end records it as stopped; after the game
    // is complete its row is already written.
    if (s_.state != GAME_COMPLETE) finish_open_session();
    if (from_page) {
        s_.license_scroll_offset = 0;
        s_.feedback_text.clear();
        s_.feedback_timer = 0;
        s_.summary_lines.clear();
    }
    s_.state = MENU;
}

void GameFlow::set_titles(std::vector<std::string> ids, int current, bool chooser_on_screen,
                          std::function<void(int)> switch_title) {
    title_ids_ = std::move(ids);
    current_title_ = std::clamp(current, 0, title_count() - 1);
    chooser_on_screen_ = chooser_on_screen;
    switch_title_ = std::move(switch_title);
}

void GameFlow::open_titles() {
    s_.title_cards = layout_title_cards(title_count(), constants_);
    // The focus starts on the title being played, so Return keeps it.
    s_.keyboard_focus_index = current_title_;
    s_.state = TITLES;
}

void GameFlow::choose_title(int index) {
    if (index < 0 || index >= title_count()) return;
    // Only the menu and the chooser lead here, where no game is open.
    finish_open_session();
    if (switch_title_) switch_title_(index);
    current_title_ = index;
    clear_screen_fields_for_menu();
}

// The menu after another title or another player: the last one's message,
// score line and guide position are not theirs. The title's guide may have
// another number of lines.
void GameFlow::clear_screen_fields_for_menu() {
    guide_lines_ = static_cast<int>(split_at_line_feeds(texts_.get_license_text(), FinalLineFeed::EndsLastLine).size());
    s_.license_scroll_offset = 0;
    s_.summary_lines.clear();
    s_.feedback_text.clear();
    s_.feedback_timer = 0;
    s_.feedback_color = constants_.colors.SUCCESS;
    s_.keyboard_focus_index = 0;
    s_.title_cards.clear();
    s_.picker = PickerLayout{};
    s_.players_page = 0;
    s_.state = MENU;
}

// --- players on a shared device -----------------------------------------------------

void GameFlow::set_players(std::vector<std::string> names, bool damaged, std::function<void(int)> choose_player) {
    player_names_ = std::move(names);
    players_damaged_ = damaged && !player_names_.empty();
    choose_player_ = std::move(choose_player);
    if (s_.state == PLAYERS) {
        if (player_names_.empty()) {
            clear_screen_fields_for_menu();
        } else {
            s_.picker = layout_picker(static_cast<int>(player_names_.size()), constants_);
            s_.players_page = std::clamp(s_.players_page, 0, s_.picker.pages - 1);
            s_.keyboard_focus_index = 0;
        }
    }
}

void GameFlow::show_players() {
    if (players_on()) open_players();
}

void GameFlow::open_players() {
    // Only the menu leads here, where no game is open; the idle return too.
    finish_open_session();
    s_.picker = layout_picker(static_cast<int>(player_names_.size()), constants_);
    s_.players_page = 0;
    s_.keyboard_focus_index = 0;
    s_.state = PLAYERS;
}

std::vector<std::pair<Rect, int>> GameFlow::picker_targets() const {
    std::vector<std::pair<Rect, int>> out;
    if (s_.state != PLAYERS) return out;
    const PickerLayout& p = s_.picker;
    const int first = s_.players_page * p.per_page;
    const int end = std::min(static_cast<int>(p.cards.size()), first + p.per_page);
    for (int i = first; i < end; ++i) out.emplace_back(p.cards[static_cast<std::size_t>(i)], i);
    if (p.pages > 1 && s_.players_page > 0) out.emplace_back(p.prev, kPrevTarget);
    if (p.pages > 1 && s_.players_page < p.pages - 1) out.emplace_back(p.next, kNextTarget);
    return out;
}

void GameFlow::turn_players_page(int delta) {
    const int page = std::clamp(s_.players_page + delta, 0, s_.picker.pages - 1);
    if (page == s_.players_page) return;
    const bool by_next = delta > 0;
    s_.players_page = page;
    // The focus stays on the page button pressed while it is still there
    // (a second 다음 goes on), else on the page's first card.
    const std::vector<std::pair<Rect, int>> targets = picker_targets();
    s_.keyboard_focus_index = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].second == (by_next ? kNextTarget : kPrevTarget)) s_.keyboard_focus_index = static_cast<int>(i);
}

void GameFlow::choose_player(int index) {
    if (index < 0 || index >= static_cast<int>(player_names_.size())) return;
    finish_open_session();
    if (choose_player_) choose_player_(index);
    clear_screen_fields_for_menu();
}

void GameFlow::close_admin() {
    if (admin_.closed) admin_.closed();
    if (players_on()) {
        open_players();
    } else {
        clear_screen_fields_for_menu();
    }
}

void GameFlow::idle_check(std::uint64_t now_ms) {
    if (s_.state != MENU || !players_on()) {
        idle_since_ms_ = now_ms;
        return;
    }
    if (!idle_since_ms_ || now_ms < *idle_since_ms_) {
        idle_since_ms_ = now_ms;
        return;
    }
    if (now_ms - *idle_since_ms_ >= MENU_IDLE_MS) {
        open_players();
        idle_since_ms_ = now_ms;
    }
}

void GameFlow::scroll(int lines) {
    // Held between the top and the guide's last line: below that the page
    // is empty, and the bound keeps the arithmetic far from the int limits
    // whatever a wheel or a page reports.
    const long long wanted = static_cast<long long>(s_.license_scroll_offset) + lines;
    s_.license_scroll_offset = static_cast<int>(std::clamp<long long>(wanted, 0, guide_lines_));
}

void GameFlow::ensure_session_started() {
    if (s_.session_active) return;
    log_.start(texts_.get_current_language());
    s_.session_active = true;
}

void GameFlow::finish_open_session() {
    if (!s_.session_active) return;
    // Closed before the row is written: a failing write does not leave a
    // session that every later step would try to finish again.
    s_.session_active = false;
    log_.finish("stopped");
}

std::string GameFlow::level_score_line(int score, int total) const {
    return fill_text(texts_.get_text("level_score"),
                     {{"score", std::to_string(score)}, {"total", std::to_string(total)}});
}

}  // namespace larnivo

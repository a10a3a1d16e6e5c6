// ChoiceGame: the window, the frame and the routing of inputs into the flow.
#include "choice_engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "../shared/device_settings.h"
#include "../shared/players_overview.h"
#include "../shared/senior_helpers.h"
#include "../shared/texts.h"
#include "platform.h"

namespace larnivo {

namespace {

// On X11, SDL's default window surface goes through an OpenGL texture. With
// software OpenGL (Xvfb, virtual machines, machines without a GPU driver)
// filling and presenting a 1440 x 900 frame that way costs about 9 ms of CPU,
// and the GL stack adds some 100 MB and 250 ms to start-up; through X11
// shared memory (MIT-SHM) the same frame costs about 0.25 ms, on any local X
// server, with a GPU or without, and frames are presented only when they
// change. Only the x11 driver has that path; elsewhere SDL's default stays.
// A value set in the environment (SDL_FRAMEBUFFER_ACCELERATION) wins.
void choose_presentation_path() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

// --- the controller ---------------------------------------------------------------

ChoiceGame::ChoiceGame(TitleSettings settings, TitleConstants constants, std::unique_ptr<LevelSource> levels,
                       std::unique_ptr<TextSource> texts, EngineOptions options)
    : settings_(std::move(settings)), constants_(constants), options_(std::move(options)) {
    setup_media_environment();
    // A tap must act once: SDL's mouse presses made from touches are ignored
    // in favour of the finger press, and no touches are made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    skip_unreachable_video_drivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("could not start SDL video: ") + SDL_GetError());
    choose_presentation_path();

    if (options_.open_window) {
        window_ = SDL_CreateWindow(settings_.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   constants_.screen_width, constants_.screen_height, window_flags());
        if (!window_) throw std::runtime_error(std::string("could not open the game window: ") + SDL_GetError());
        SDL_SetWindowTitle(window_, settings_.caption.c_str());
        screen_ = SDL_GetWindowSurface(window_);
        if (!screen_) {
            std::string err = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            throw std::runtime_error("could not get the window's drawing surface: " + err);
        }
    } else {
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, constants_.screen_width, constants_.screen_height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (!offscreen_) throw std::runtime_error(std::string("could not create the screen: ") + SDL_GetError());
        screen_ = offscreen_;
    }

    texts_ = std::make_unique<TitleTexts>(std::move(texts));
    levels_ = std::make_unique<TitleLevels>(std::move(levels));
    session_log_ = std::make_unique<SessionLogger>(settings_.session_name, options_.log_dir,
                                                   options_.fallback_log_dir,
                                                   options_.clock ? options_.clock : LocalClock(local_now));
    // The records screen reads the session file afresh each time it opens:
    // the program's own and the per-user one, whichever hold rows.
    RecordsLoader load_records = [this] {
        std::vector<std::string> paths{session_log_->log_path()};
        const std::string fallback = session_log_->fallback_path();
        if (!fallback.empty() && fallback != paths.front()) paths.push_back(fallback);
        return build_records_model(read_session_files(paths, settings_.session_name), session_log_->now());
    };
    flow_ = std::make_unique<GameFlow>(settings_, constants_, *levels_, *texts_, *session_log_,
                                       std::move(load_records));
    speech_ = options_.speech ? options_.speech : std::shared_ptr<SpeechOut>(make_system_speech());
    start_read_aloud();
    // The desktops draw every screen with their fonts; in the browser the
    // page's overlay installs its renderer before the first frame.
    ui_renderer_ = make_ui_renderer(screen_, *texts_, constants_);
    screens_ = ui_renderer_.get();
    // SDL turns text input on when its video starts on a desktop; the game
    // takes single keys, so it stays off until a name is typed. The
    // browser's keys are left as SDL sets them: the page has fields of its own.
    if (game_keeps_players()) SDL_StopTextInput();
    text_input_on_ = false;
}

ChoiceGame::~ChoiceGame() {
    frame_hooks_.reset();
    // Nothing goes on speaking once the game is gone.
    if (read_aloud_ && read_aloud_->on()) speech_->stop();
    ui_renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
}

// Reading aloud, off unless the device remembers it on. The choice is kept
// in the settings file beside the session files; the file is read afresh
// for each change, so that another choice stored there meanwhile is kept.
void ChoiceGame::start_read_aloud() {
    std::function<void(bool)> remember;
    std::optional<std::string> remembered;
    if (game_owns_speech_switch()) {
        const std::filesystem::path file = settings_file();
        // The file of whoever plays when the switch is turned.
        remember = [this](bool on) {
            const std::filesystem::path file = settings_file();
            // The session files' folder is made by the first row written;
            // a choice made before any game needs it now.
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            DeviceSettings(file).set("speech", on ? "on" : "off");
        };
        remembered = DeviceSettings(file).get("speech");
    }
    read_aloud_ = std::make_unique<ReadAloud>(*speech_, *texts_, std::move(remember));
    if (remembered == std::string("on")) read_aloud_->set_on(true, false);
}

void ChoiceGame::set_screen_renderer(ScreenRenderer* renderer) {
    ScreenRenderer* chosen = renderer ? renderer : ui_renderer_.get();
    if (chosen != screens_) needs_redraw_ = true;
    screens_ = chosen;
}

// --- one frame --------------------------------------------------------------------

bool ChoiceGame::iterate() {
    const bool running = handle_events();
    update();
    draw();
    return running;
}

bool ChoiceGame::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const FlowState& s = flow_->view();
        const TranslatedEvent t = translator_.translate(event, screen_, s.state == GAME_STATES::LICENSE,
                                                        ui_renderer_ ? ui_renderer_->guide_line_step()
                                                        : screens_   ? screens_->guide_line_step()
                                                                     : 0);
        if (t.redraw) needs_redraw_ = true;
        if (!t.input) continue;
        route(*t.input);
        if (t.input->kind == InputKind::Close) return false;
    }
    return true;
}

bool ChoiceGame::handle_input(const Input& input) { return route(input); }

// --- the titles -------------------------------------------------------------------

void ChoiceGame::set_titles(TitleList list, int current) {
    titles_ = std::move(list);
    current_title_ = titles_.titles.empty() ? 0 : std::clamp(current, 0, static_cast<int>(titles_.titles.size()) - 1);
    texts_->set_shared(titles_.shared_texts);
    hand_titles_to_flow();
    needs_redraw_ = true;
}

void ChoiceGame::set_chooser_on_screen(bool on) {
    chooser_on_screen_ = on;
    hand_titles_to_flow();
}

void ChoiceGame::hand_titles_to_flow() {
    std::vector<std::string> ids;
    for (const TitleDescriptor& t : titles_.titles) ids.push_back(t.id);
    flow_->set_titles(std::move(ids), current_title_, chooser_on_screen_, [this](int index) { switch_title(index); });
}

std::string ChoiceGame::title_id() const {
    if (titles_.titles.empty()) return std::string();
    return titles_.titles[static_cast<std::size_t>(current_title_)].id;
}

void ChoiceGame::switch_title(int index) {
    if (index < 0 || index >= static_cast<int>(titles_.titles.size())) return;
    const TitleDescriptor& title = titles_.titles[static_cast<std::size_t>(index)];
    if (index != current_title_) {
        TitleParts parts = title.make_parts();
        // One window for every title: the screen size and the type scale
        // the window was opened with stay.
        TitleConstants next = parts.constants;
        next.screen_width = constants_.screen_width;
        next.screen_height = constants_.screen_height;
        next.font_size_large = constants_.font_size_large;
        next.font_size_medium = constants_.font_size_medium;
        next.font_size_small = constants_.font_size_small;
        // The flow keeps references to these: each is replaced in place.
        settings_ = parts.settings;
        constants_ = next;
        levels_->replace(std::move(parts.levels));
        texts_->replace(std::move(parts.texts));
        *session_log_ = make_logger(settings_.session_name);
        if (ui_renderer_) ui_renderer_->set_constants(constants_);
        if (window_) SDL_SetWindowTitle(window_, settings_.caption.c_str());
        current_title_ = index;
        needs_redraw_ = true;
        if (frame_hooks_) frame_hooks_->title_changed(*this);
    }
    if (remember_title_) remember_title_(title.id);
}

FrameView ChoiceGame::frame_view() const {
    FrameView view = make_frame_view(*flow_, *texts_);
    view.title = title_id();
    if (view.state == GAME_STATES::MENU && flow_->title_button_shown()) view.title_button = texts_->get_text("press_g");
    if (view.state == GAME_STATES::MENU) {
        view.speech_on = read_aloud_->menu_view().on;
        view.speech_note = read_aloud_->menu_view().note;
    }
    if (view.state == GAME_STATES::TITLES) {
        TitlesView t;
        t.heading = texts_->get_text("titles_heading");
        t.hint = texts_->get_text("titles_hint");
        const std::vector<Rect>& rects = flow_->view().title_cards;
        for (std::size_t i = 0; i < rects.size() && i < titles_.titles.size(); ++i)
            t.cards.push_back(TitleCardView{titles_.titles[i].name, titles_.titles[i].line, rects[i]});
        t.focus = flow_->view().keyboard_focus_index;
        view.titles = std::move(t);
    }
    if (view.state == GAME_STATES::MENU && flow_->players_on()) {
        view.players_button = texts_->get_text("press_p");
        if (player_chosen_) {
            const Player* p = roster_ ? roster_->find(player_id_) : nullptr;
            view.greeting = p ? fill_text(texts_->get_text("players_greeting"), {{"name", p->name}})
                              : texts_->get_text("players_greeting_guest");
        }
    }
    if (view.state == GAME_STATES::RECORDS && player_chosen_ && !player_id_.empty() && roster_) {
        if (const Player* p = roster_->find(player_id_))
            view.records_heading = fill_text(texts_->get_text("records_title_player"), {{"name", p->name}});
    }
    if (view.state == GAME_STATES::PLAYERS) {
        const FlowState& s = flow_->view();
        const std::vector<std::string>& names = flow_->player_names();
        PlayersView p;
        p.heading = texts_->get_text("players_heading");
        p.hint = texts_->get_text("players_hint");
        if (flow_->players_damaged()) p.note = texts_->get_text("players_damaged");
        const std::vector<std::pair<Rect, int>> targets = flow_->picker_targets();
        for (const auto& [rect, target] : targets) {
            if (target >= 0 && target < static_cast<int>(names.size()))
                p.cards.push_back(PlayerCardView{names[static_cast<std::size_t>(target)], rect});
            else if (rect == s.picker.prev)
                p.prev_label = texts_->get_text("players_prev"), p.prev = rect;
            else
                p.next_label = texts_->get_text("players_next"), p.next = rect;
        }
        if (s.picker.pages > 1)
            p.page_line = fill_text(texts_->get_text("players_page"), {{"page", std::to_string(s.players_page + 1)},
                                                                     {"pages", std::to_string(s.picker.pages)}});
        if (s.keyboard_focus_index >= 0 && s.keyboard_focus_index < static_cast<int>(targets.size()))
            p.focus = targets[static_cast<std::size_t>(s.keyboard_focus_index)].first;
        view.players = std::move(p);
    }
    if (view.state == GAME_STATES::ADMIN && admin_) view.admin = admin_->view();
    return view;
}

// --- players on a shared device ---------------------------------------------------

std::filesystem::path ChoiceGame::settings_file() const {
    return std::filesystem::u8path(session_log_->log_path()).parent_path() / DEVICE_SETTINGS_FILE;
}

SessionLogger ChoiceGame::make_logger(const std::string& session_name) const {
    const LocalClock clock = options_.clock ? options_.clock : LocalClock(local_now);
    SessionLogger device(session_name, options_.log_dir, options_.fallback_log_dir, clock);
    if (player_id_.empty()) return device;
    // A player's files: players/<id>/ in the device's folder, and the same
    // below the device's fallback folder. Without a fallback folder the
    // player's own stands in, so that no row of theirs lands in a file of
    // the device's.
    const std::filesystem::path own = std::filesystem::u8path(device.log_dir()) / PLAYERS_FOLDER / player_id_;
    const std::string fallback_file = device.fallback_path();
    const std::filesystem::path fallback = fallback_file.empty()
                                               ? own
                                               : std::filesystem::u8path(fallback_file).parent_path() /
                                                     PLAYERS_FOLDER / player_id_;
    return SessionLogger(session_name, own.u8string(), fallback.u8string(), clock);
}

void ChoiceGame::set_roster(std::unique_ptr<PlayerRoster> roster) {
    roster_ = std::move(roster);
    AdminHooks hooks;
    if (roster_) {
        hooks.open = [this] {
            admin_ = std::make_unique<AdminScreen>(make_admin_context(), constants_, *texts_);
            admin_->open();
        };
        hooks.handle = [this](const Input& input) {
            // Only a new page counts as a new screen for the bounce rule:
            // the code's digits pressed in quick succession all count.
            const AdminPage before = admin_->page();
            AdminStep step;
            step.open = admin_->handle(input);
            step.changed = admin_->page() != before;
            needs_redraw_ = true;
            return step;
        };
        hooks.closed = [this] { admin_closed(); };
    }
    flow_->set_admin(std::move(hooks));
    hand_players_to_flow();
    if (flow_->view().state == GAME_STATES::MENU) flow_->show_players();
    needs_redraw_ = true;
}

void ChoiceGame::hand_players_to_flow() {
    std::vector<std::string> names;
    if (roster_ && !roster_->empty()) {
        for (const Player& p : roster_->players()) names.push_back(p.name);
        names.push_back(texts_->get_text("players_guest"));
    }
    const bool damaged = roster_ && (roster_->damaged_lines() > 0 || roster_->unreadable());
    flow_->set_players(std::move(names), damaged, [this](int index) {
        const std::vector<Player>& players = roster_->players();
        apply_player(index < static_cast<int>(players.size()) ? players[static_cast<std::size_t>(index)].id
                                                               : std::string(),
                     true);
    });
}

void ChoiceGame::apply_player(const std::string& id, bool chosen) {
    player_id_ = id;
    player_chosen_ = chosen;
    // The one playing's remembered title and reading aloud; what they have
    // not chosen yet starts as on a new device: the first title, reading off.
    *session_log_ = make_logger(settings_.session_name);
    const DeviceSettings remembered(settings_file());
    const std::optional<std::string> title = remembered.get("title");
    const int index = title ? std::max(0, titles_.index_of(*title)) : 0;
    if (!titles_.titles.empty() && index != current_title_) {
        switch_title(index);
        hand_titles_to_flow();
    }
    if (game_owns_speech_switch()) {
        const bool on = remembered.get("speech") == std::string("on");
        if (read_aloud_->on() != on) read_aloud_->set_on(on, false);
    }
    needs_redraw_ = true;
}

AdminContext ChoiceGame::make_admin_context() {
    AdminContext c;
    c.roster = roster_.get();
    const std::filesystem::path device_settings = std::filesystem::u8path(
        SessionLogger(settings_.session_name, options_.log_dir, options_.fallback_log_dir).log_dir()) /
                                                  DEVICE_SETTINGS_FILE;
    c.load_code_hash = [device_settings]() { return DeviceSettings(device_settings).get("admin_code"); };
    c.save_code_hash = [device_settings](const std::string& hash) {
        std::error_code ec;
        std::filesystem::create_directories(device_settings.parent_path(), ec);
        return DeviceSettings(device_settings).set("admin_code", hash);
    };
    for (const TitleDescriptor& t : titles_.titles) {
        c.title_ids.push_back(t.id);
        c.title_names.push_back(t.name);
    }
    c.current_title = current_title_;
    if (options_.clock) c.clock = options_.clock;
    // Every title's session key, for the overview and the merged file.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < titles_.titles.size(); ++i)
        keys.push_back(static_cast<int>(i) == current_title_ ? settings_.session_name
                                                             : titles_.titles[i].make_parts().settings.session_name);
    if (keys.empty()) keys.push_back(settings_.session_name);
    const std::string guest = texts_->get_text("players_guest");
    PlayerRoster* roster = roster_.get();
    const std::vector<std::string> ids = c.title_ids;
    c.load_rows = [roster, keys, ids, guest](const std::string& title_id) {
        const auto found = std::find(ids.begin(), ids.end(), title_id);
        const std::size_t index = found == ids.end() ? 0 : static_cast<std::size_t>(found - ids.begin());
        return load_player_rows(roster->folder(), *roster, keys[std::min(index, keys.size() - 1)], guest);
    };
    const LocalClock clock = c.clock;
    c.export_all = [roster, keys, guest, clock]() {
        return export_all_records(roster->folder(), *roster, keys, guest, clock());
    };
    return c;
}

void ChoiceGame::admin_closed() {
    admin_.reset();
    // The list may have changed: the one playing, if removed, is nobody now
    // (the device's files until someone is chosen).
    if (player_chosen_ && !player_id_.empty() && !(roster_ && roster_->find(player_id_))) apply_player("", false);
    if (!roster_ || roster_->empty()) {
        if (!player_id_.empty() || player_chosen_) apply_player("", false);
    }
    hand_players_to_flow();
    needs_redraw_ = true;
}

void ChoiceGame::sync_text_input() {
    if (!roster_) return;  // no care worker's screen: SDL's text input as it was
    const bool want = admin_ && flow_->view().state == GAME_STATES::ADMIN && admin_->wants_text_input();
    if (want && !text_input_on_) {
        const Rect r = admin_->text_input_rect();
        SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else if (!want && text_input_on_) {
        SDL_StopTextInput();
    }
    text_input_on_ = want;
}

bool ChoiceGame::route(Input input) {
    input.time_ms = now_ms();
    const std::optional<Command> command = flow_->command_for(input);
    const bool done = flow_->handle(input);
    if (done && command) carry_out_speech(*command);
    read_aloud_->follow(*flow_);
    sync_text_input();
    return done;
}

std::uint64_t ChoiceGame::now_ms() const { return options_.ms_clock ? options_.ms_clock() : SDL_GetTicks64(); }

void ChoiceGame::carry_out_speech(Command command) {
    switch (command) {
        case Command::SpeechToggle:
            if (game_owns_speech_switch()) read_aloud_->toggle();
            return;
        case Command::SpeechOn: read_aloud_->set_on(true, false); return;
        case Command::SpeechOff: read_aloud_->set_on(false, false); return;
        case Command::SpeechRepeat: read_aloud_->repeat(*flow_); return;
        default: return;
    }
}

void ChoiceGame::update() {
    if (frame_hooks_) frame_hooks_->before_update(*this);
    flow_->tick();
    // Only with players set up is the clock read: nothing else needs it
    // between inputs.
    if (flow_->players_on()) flow_->idle_check(now_ms());
    read_aloud_->follow(*flow_);
}

void ChoiceGame::draw() {
    refresh_screen();
    FrameView view = frame_view();
    const Target target{screen_, screen_->pixels, screen_->w, screen_->h};
    const bool same = last_view_ && *last_view_ == view && last_target_ == target;
    if (screens_ && (!skip_unchanged_ || needs_redraw_ || !same)) {
        // The frame on the surface is the last one presented: where the
        // renderer knows the change lies within a few areas (an answer's
        // message, the score), only those are composed and presented.
        std::optional<std::vector<Rect>> areas;
        if (skip_unchanged_ && !needs_redraw_ && last_view_ && last_target_ == target)
            areas = screens_->changed_areas(*last_view_, view);
        if (areas) {
            compose_areas(view, *areas);
            ++partly_composed_frames_;
        } else {
            compose_frame(view, *screens_, screen_, constants_.colors.BACKGROUND);
            present();
        }
        ++composed_frames_;
        last_view_ = std::move(view);
        last_target_ = target;
        needs_redraw_ = false;
    }
    if (frame_hooks_) frame_hooks_->after_draw(*this);
}

void ChoiceGame::compose_areas(const FrameView& view, const std::vector<Rect>& areas) {
    std::vector<SDL_Rect> shown;
    for (const Rect& area : areas) {
        SDL_Rect clip{area.x, area.y, area.width, area.height};
        // SDL cuts the clip rectangle to the surface; an area wholly
        // outside it has nothing to compose.
        if (!SDL_SetClipRect(screen_, &clip)) continue;
        compose_frame(view, *screens_, screen_, constants_.colors.BACKGROUND);
        shown.push_back(screen_->clip_rect);
    }
    SDL_SetClipRect(screen_, nullptr);
    if (window_ && !shown.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) != 0)
        throw std::runtime_error(std::string("could not show the frame: ") + SDL_GetError());
}

void ChoiceGame::refresh_screen() {
    if (!window_) return;
    // The window's surface is renewed when the window is resized.
    SDL_Surface* current = SDL_GetWindowSurface(window_);
    if (!current) throw std::runtime_error(std::string("lost the window's drawing surface: ") + SDL_GetError());
    if (current != screen_) {
        screen_ = current;
        if (ui_renderer_) ui_renderer_->set_screen(screen_);
    }
}

void ChoiceGame::present() {
    if (window_ && SDL_UpdateWindowSurface(window_) != 0)
        throw std::runtime_error(std::string("could not show the frame: ") + SDL_GetError());
}

}  // namespace larnivo

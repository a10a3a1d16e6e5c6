// ChoiceGame: the window, the frame and the routing of inputs into the flow.
#include "choice_engine.h"

#include <algorithm>
#include <stdexcept>

#include "../shared/senior_helpers.h"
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
    ui_renderer_ = std::make_unique<UIRenderer>(screen_, *texts_, constants_);
    screens_ = ui_renderer_.get();
}

ChoiceGame::~ChoiceGame() {
    frame_hooks_.reset();
    ui_renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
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
                                                        ui_renderer_->guide_line_step());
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
        *session_log_ = SessionLogger(settings_.session_name, options_.log_dir, options_.fallback_log_dir,
                                      options_.clock ? options_.clock : LocalClock(local_now));
        ui_renderer_->set_constants(constants_);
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
    return view;
}

bool ChoiceGame::route(Input input) {
    input.time_ms = options_.ms_clock ? options_.ms_clock() : SDL_GetTicks64();
    return flow_->handle(input);
}

void ChoiceGame::update() {
    if (frame_hooks_) frame_hooks_->before_update(*this);
    flow_->tick();
}

void ChoiceGame::draw() {
    refresh_screen();
    FrameView view = frame_view();
    const Target target{screen_, screen_->pixels, screen_->w, screen_->h};
    const bool same = last_view_ && *last_view_ == view && last_target_ == target;
    if (!skip_unchanged_ || needs_redraw_ || !same) {
        compose_frame(view, *screens_, screen_, constants_.colors.BACKGROUND);
        present();
        ++composed_frames_;
        last_view_ = std::move(view);
        last_target_ = target;
        needs_redraw_ = false;
    }
    if (frame_hooks_) frame_hooks_->after_draw(*this);
}

void ChoiceGame::refresh_screen() {
    if (!window_) return;
    // The window's surface is renewed when the window is resized.
    SDL_Surface* current = SDL_GetWindowSurface(window_);
    if (!current) throw std::runtime_error(std::string("lost the window's drawing surface: ") + SDL_GetError());
    if (current != screen_) {
        screen_ = current;
        ui_renderer_->set_screen(screen_);
    }
}

void ChoiceGame::present() {
    if (window_ && SDL_UpdateWindowSurface(window_) != 0)
        throw std::runtime_error(std::string("could not show the frame: ") + SDL_GetError());
}

}  // namespace larnivo

// ChoiceGame: game flow, layout, frame composition and the play screen.
#include "choice_engine.h"

#include <algorithm>
#include <stdexcept>

#include "../shared/keyboard_nav.h"
#include "../shared/senior_helpers.h"
#include "platform_utils.h"

namespace {

// Layout of the board and the answer buttons, in pixels.
constexpr int kWidestBoard = 1120;
constexpr int kSideMargins = 80;  // left and right together
constexpr int kButtonGap = 24;    // across and down
constexpr int kBoardTop = 130;
constexpr int kBoardToButtons = 26;
constexpr int kBottomMargin = 40;
constexpr int kLowestBoard = 170;
constexpr int kHighestBoard = 380;
constexpr int kLowestButton = 60;
constexpr int kHighestButton = 126;
constexpr int kPromptInsetX = 28;  // each side
constexpr int kPromptInsetY = 20;  // top and bottom

// Play screen drawing.
constexpr int kBoardRadius = 24;
constexpr int kFittedLineGap = 8;
constexpr int kFittedSizeStep = 2;
constexpr int kFittedFloorMin = 20;

// Browser page text boxes.
constexpr int kPromptPaddingX = 16;
constexpr int kPromptPaddingY = 10;
constexpr double kPromptLineHeight = 1.25;
constexpr int kOptionPaddingX = 14;
constexpr int kOptionPaddingY = 8;
constexpr double kOptionLineHeight = 1.15;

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

FrameClock::FrameClock() : last_(SDL_GetPerformanceCounter()) {}

void FrameClock::tick(int fps) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / static_cast<Uint64>(std::max(1, fps));
    Uint64 now = SDL_GetPerformanceCounter();
    if (now - last_ < frame) {
        const Uint64 wait_ms = (frame - (now - last_)) * 1000 / freq;
        if (wait_ms > 0) SDL_Delay(static_cast<Uint32>(wait_ms));
        now = SDL_GetPerformanceCounter();
    }
    last_ = now;
}

ChoiceGame::ChoiceGame(TitleSettings settings, TitleConstants constants, std::unique_ptr<LevelSource> levels,
                       std::unique_ptr<TextSource> texts, EngineOptions options)
    : settings_(std::move(settings)),
      constants_(constants),
      options_(std::move(options)),
      record_web_content_(IS_WEB_PLATFORM) {
    setup_media_environment();
    // A tap must act once: SDL's mouse presses made from touches are ignored
    // in favour of the finger press, and no touches are made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    skip_unreachable_video_drivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("could not start SDL video: ") + SDL_GetError());
    choose_presentation_path();

    if (options_.open_window) {
        const Uint32 flags = IS_WEB_PLATFORM ? 0 : SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow(settings_.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   constants_.screen_width, constants_.screen_height, flags);
        if (!window_) throw std::runtime_error(std::string("could not open the game window: ") + SDL_GetError());
        SDL_SetWindowTitle(window_, settings_.caption.c_str());
        screen = SDL_GetWindowSurface(window_);
        if (!screen) {
            std::string err = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            throw std::runtime_error("could not get the window's drawing surface: " + err);
        }
    } else {
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, constants_.screen_width, constants_.screen_height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (!offscreen_) throw std::runtime_error(std::string("could not create the screen: ") + SDL_GetError());
        screen = offscreen_;
    }
    clock_ = FrameClock();

    language_manager = std::move(texts);
    level_manager = std::move(levels);
    ui_renderer = std::make_unique<UIRenderer>(screen, *language_manager, constants_);
    screens_ = ui_renderer.get();
    feedback_color = constants_.colors.SUCCESS;
    session_logger = std::make_unique<SessionLogger>(settings_.session_name, options_.log_dir,
                                                     options_.fallback_log_dir,
                                                     options_.clock ? options_.clock : LocalClock(local_now));
}

std::string ChoiceGame::_css_color(Color value) {
    static const char* hex = "0123456789abcdef";
    std::string s = "#";
    for (std::uint8_t v : {value.r, value.g, value.b}) {
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

ChoiceGame::~ChoiceGame() {
    _font_cache.clear();
    ui_renderer.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
}

void ChoiceGame::set_screen_renderer(ScreenRenderer* renderer) {
    screens_ = renderer ? renderer : ui_renderer.get();
}

// --- frame loop -----------------------------------------------------------------

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = handle_events();
        update();
        draw();
        clock_.tick(constants_.fps);
    }
    SDL_Quit();
}

bool ChoiceGame::handle_events() {
    SDL_Event event;
    bool running = true;
    while (running && SDL_PollEvent(&event)) _handle_event(event, running);
    return running;
}

void ChoiceGame::_handle_event(const SDL_Event& event, bool& running) {
    using namespace GAME_STATES;
    switch (event.type) {
        case SDL_QUIT:
            _finish_session("stopped");
            running = false;
            return;
        case SDL_KEYDOWN: {
            if (event.key.repeat) return;  // a held key counts as one press
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_i) {
                if (state == MENU) state = LICENSE;
            } else if (key == SDLK_ESCAPE) {
                if (state == LICENSE) {
                    state = MENU;
                } else if (state == PLAYING || state == FEEDBACK) {
                    _finish_session("stopped");
                    state = MENU;
                }
            } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
                if (state == PLAYING) keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, key);
            } else if (key == SDLK_SPACE || key == SDLK_RETURN) {
                if (state == MENU) {
                    _start_new_game();
                } else if (state == PLAYING) {
                    _handle_choice(keyboard_focus_index);
                } else if (state == LEVEL_COMPLETE) {
                    _go_next_level();
                } else if (state == GAME_COMPLETE) {
                    state = MENU;
                }
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A tap also arrives as a finger press; its synthesised mouse
            // press is dropped so that the tap acts once.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return;
            if (auto pos = get_touch_pos(event, screen)) _pointer_pressed(pos->first, pos->second);
            return;
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            if (auto pos = get_touch_pos(event, screen)) _pointer_pressed(pos->first, pos->second);
            return;
        case SDL_WINDOWEVENT:
            // Nothing changes in the game; the window may have lost its
            // contents or changed its surface, so the frame is shown anew.
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    needs_redraw_ = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            needs_redraw_ = true;
            return;
        case SDL_MOUSEWHEEL:
            if (state == LICENSE) {
                int amount = event.wheel.y;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
                license_scroll_offset = std::max(0, license_scroll_offset - amount);
            }
            return;
        default:
            return;
    }
}

void ChoiceGame::_pointer_pressed(int x, int y) {
    using namespace GAME_STATES;
    if (state == MENU) {
        _start_new_game();
    } else if (state == PLAYING) {
        for (std::size_t i = 0; i < option_rects.size(); ++i) {
            if (option_rects[i].contains_point(x, y)) {
                _handle_choice(static_cast<int>(i));
                return;
            }
        }
    } else if (state == LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == GAME_COMPLETE || state == LICENSE) {
        state = MENU;
    }
}

void ChoiceGame::update() {
    if (frame_hooks_) frame_hooks_->before_update(*this);
    if (feedback_timer > 0) {
        --feedback_timer;
        if (feedback_timer == 0 && state == GAME_STATES::FEEDBACK) _advance_after_feedback();
    }
}

// --- game flow ------------------------------------------------------------------

void ChoiceGame::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

void ChoiceGame::_go_next_level() {
    level_manager->next_level();
    start_level(level_manager->current_level());
}

void ChoiceGame::start_level(int level_index) {
    _ensure_session_started();
    level_manager->start_level(level_index);
    _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
    const Trial* trial = level_manager->get_current_trial();
    _layout(trial ? static_cast<int>(trial->options.size()) : 0);
    keyboard_focus_index = 0;
    state = GAME_STATES::PLAYING;
}

void ChoiceGame::_layout(int option_count) {
    const int W = constants_.screen_width;
    const int H = constants_.screen_height;
    const int board_width = std::min(kWidestBoard, W - kSideMargins);
    const int board_left = (W - board_width) / 2;
    const int columns = std::max(1, settings_.option_columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    const int space = H - kBoardTop - kBoardToButtons - kBottomMargin;
    const int button_height =
        std::clamp((space - kLowestBoard - kButtonGap * (rows - 1)) / rows, kLowestButton, kHighestButton);
    const int buttons_height = rows * button_height + kButtonGap * (rows - 1);
    const int board_height = std::max(kLowestBoard, std::min(kHighestBoard, space - buttons_height));

    board_rect = Rect{board_left, kBoardTop, board_width, board_height};
    prompt_rect = board_rect.inflate(-2 * kPromptInsetX, -2 * kPromptInsetY);

    const int button_width = (board_width - kButtonGap * (columns - 1)) / columns;
    const int first_row_top = board_rect.bottom() + kBoardToButtons;
    option_rects.clear();
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        option_rects.push_back(Rect{board_left + column * (button_width + kButtonGap),
                                    first_row_top + row * (button_height + kButtonGap), button_width,
                                    button_height});
    }
}

void ChoiceGame::_handle_choice(int option_index) {
    if (state != GAME_STATES::PLAYING) return;
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) return;
    const bool right = level_manager->check_answer(option_index);
    ++total_trials;
    if (right) {
        ++total_score;
        session_logger->increment(SessionCounter::CorrectActions);
        _set_feedback("correct", constants_.colors.SUCCESS);
    } else {
        session_logger->increment(SessionCounter::WrongActions);
        _set_feedback("wrong", constants_.colors.ERROR);
    }
    session_logger->set_metric(SessionCounter::Score, total_score);
    state = GAME_STATES::FEEDBACK;
}

void ChoiceGame::_set_feedback(const std::string& message_key, Color color) {
    feedback_text = language_manager->get_text(message_key);
    feedback_color = color;
    feedback_timer = constants_.feedback_duration;
}

void ChoiceGame::_advance_after_feedback() {
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " + std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = GAME_STATES::GAME_COMPLETE;
        _finish_session("completed");
    } else {
        state = GAME_STATES::LEVEL_COMPLETE;
    }
}

void ChoiceGame::_ensure_session_started() {
    if (session_active) return;
    session_logger->start(language_manager->get_current_language());
    session_active = true;
}

void ChoiceGame::_finish_session(const std::string& status) {
    if (!session_active) return;
    session_logger->finish(status);
    session_active = false;
}

// --- frame composition ------------------------------------------------------------

void ChoiceGame::draw() {
    using namespace GAME_STATES;
    _refresh_screen();
    if (skip_unchanged_ && !needs_redraw_ && _shows_last_frame()) {
        // The screen already shows this frame.
        if (frame_hooks_) frame_hooks_->after_draw(*this);
        return;
    }
    if (frame_hooks_) frame_hooks_->before_draw(*this);
    if (record_web_content_) _reset_web_content_blocks();
    fill_screen(screen, constants_.colors.BACKGROUND);
    if (state == MENU) {
        screens_->draw_menu();
    } else if (state == PLAYING || state == FEEDBACK) {
        _draw_gameplay();
        if (feedback_timer > 0) screens_->draw_feedback(feedback_text, feedback_color);
    } else if (state == LEVEL_COMPLETE) {
        screens_->draw_level_complete(summary_lines, false);
    } else if (state == GAME_COMPLETE) {
        screens_->draw_game_complete(
            {"전체 점수 " + std::to_string(total_score) + " / " + std::to_string(total_trials)});
    } else if (state == LICENSE) {
        screens_->draw_license(license_scroll_offset);
    }
    _present();
    ++composed_frames_;
    _remember_frame();
    needs_redraw_ = false;
    if (frame_hooks_) frame_hooks_->after_draw(*this);
}

void ChoiceGame::_refresh_screen() {
    if (!window_) return;
    // The window's surface is renewed when the window is resized.
    SDL_Surface* current = SDL_GetWindowSurface(window_);
    if (!current) throw std::runtime_error(std::string("lost the window's drawing surface: ") + SDL_GetError());
    if (current != screen) {
        screen = current;
        ui_renderer->set_screen(screen);
    }
}

bool ChoiceGame::_shows_last_frame() const {
    if (!have_last_frame_) return false;
    const ShownFrame& f = last_frame_;
    if (f.surface != screen || f.pixels != screen->pixels || f.width != screen->w || f.height != screen->h ||
        f.renderer != screens_ || f.records != record_web_content_ || f.state != state)
        return false;
    if (f.feedback_visible != (feedback_timer > 0) || f.feedback_text != feedback_text ||
        f.feedback_color != feedback_color || f.summary_lines != summary_lines || f.total_score != total_score ||
        f.total_trials != total_trials || f.scroll != license_scroll_offset || f.focus != keyboard_focus_index ||
        f.option_rects != option_rects || f.board != board_rect || f.prompt_rect != prompt_rect)
        return false;
    const Trial* trial = level_manager->get_current_trial();
    if (f.has_trial != (trial != nullptr)) return false;
    if (trial && (f.prompt != trial->prompt || f.options != trial->options)) return false;
    const LevelInfo info = level_manager->get_level_info();
    return f.info.level == info.level && f.info.question == info.question &&
           f.info.total_questions == info.total_questions && f.info.score == info.score;
}

void ChoiceGame::_remember_frame() {
    ShownFrame& f = last_frame_;
    f.state = state;
    const Trial* trial = level_manager->get_current_trial();
    f.has_trial = trial != nullptr;
    f.prompt = trial ? trial->prompt : std::string();
    f.options = trial ? trial->options : std::vector<std::string>();
    f.info = level_manager->get_level_info();
    f.focus = keyboard_focus_index;
    f.option_rects = option_rects;
    f.board = board_rect;
    f.prompt_rect = prompt_rect;
    f.feedback_visible = feedback_timer > 0;
    f.feedback_text = feedback_text;
    f.feedback_color = feedback_color;
    f.summary_lines = summary_lines;
    f.total_score = total_score;
    f.total_trials = total_trials;
    f.scroll = license_scroll_offset;
    f.surface = screen;
    f.pixels = screen->pixels;
    f.width = screen->w;
    f.height = screen->h;
    f.renderer = screens_;
    f.records = record_web_content_;
    have_last_frame_ = true;
}

void ChoiceGame::_present() {
    if (window_ && SDL_UpdateWindowSurface(window_) != 0)
        throw std::runtime_error(std::string("could not show the frame: ") + SDL_GetError());
}

// --- play screen -------------------------------------------------------------------

void ChoiceGame::_draw_gameplay() {
    const Trial* trial = level_manager->get_current_trial();
    if (!trial) return;
    const LevelInfo info = level_manager->get_level_info();
    const TextSource& t = *language_manager;
    const Palette& colors = constants_.colors;

    screens_->draw_top_bar(
        {t.get_text("level") + " " + std::to_string(info.level),
         t.get_text("question") + " " + std::to_string(info.question) + " / " + std::to_string(info.total_questions)},
        t.get_text("pick_answer"), {t.get_text("score") + " " + std::to_string(info.score)});

    draw_panel(screen, board_rect, colors.WHITE, colors.PANEL_BORDER, kBoardRadius);
    _draw_fitted_text(prompt_rect, trial->prompt);

    const Font& option_font = *ui_renderer->font_medium;
    for (std::size_t i = 0; i < option_rects.size() && i < trial->options.size(); ++i) {
        const std::string& label = trial->options[i];
        if (record_web_content_) {
            draw_button(screen, option_rects[i], "", option_font, colors.WHITE, colors.PANEL_BORDER, colors.BLACK);
            _add_web_content_block(ContentBlock{option_rects[i], label, constants_.font_size_medium, 800,
                                                _css_color(colors.BLACK), kOptionPaddingX, kOptionPaddingY,
                                                kOptionLineHeight});
        } else {
            draw_button(screen, option_rects[i], label, option_font, colors.WHITE, colors.PANEL_BORDER,
                        colors.BLACK);
        }
    }
    if (!option_rects.empty() && keyboard_focus_index >= 0 &&
        keyboard_focus_index < static_cast<int>(option_rects.size()))
        draw_rect_focus(screen, option_rects[keyboard_focus_index], colors.ACCENT);
}

int ChoiceGame::_fitted_size(const Rect& rect, const std::string& text) {
    // The search depends only on the text and the rectangle (the fonts stay
    // for the run), so the same prompt keeps its size without a new search.
    if (Font::caching() && fitted_size_ > 0 && rect == fitted_rect_ && text == fitted_text_) return fitted_size_;
    const int floor = std::max(kFittedFloorMin, static_cast<int>(constants_.font_size_small * 0.9));
    int size = constants_.font_size_medium;
    while (size > floor) {
        const Font& font = _sized_font(size);
        const int lines = static_cast<int>(wrap_text(text, font, rect.width).size());
        const int block = lines * (font.line_skip() + kFittedLineGap) - kFittedLineGap;
        if (block <= rect.height) break;
        size -= kFittedSizeStep;
    }
    fitted_text_ = text;
    fitted_rect_ = rect;
    fitted_size_ = size;
    return size;
}

void ChoiceGame::_draw_fitted_text(const Rect& rect, const std::string& text) {
    const int size = _fitted_size(rect, text);
    _draw_center_text(rect, text, _sized_font(size), size);
}

Font& ChoiceGame::_sized_font(int size) {
    auto it = _font_cache.find(size);
    if (it == _font_cache.end()) it = _font_cache.emplace(size, load_ui_font(size)).first;
    return *it->second;
}

void ChoiceGame::_draw_center_text(const Rect& rect, const std::string& text, const Font& font, int font_size,
                                   int weight) {
    if (record_web_content_) {
        _add_web_content_block(ContentBlock{rect, text, font_size, weight, _css_color(constants_.colors.BLACK),
                                            kPromptPaddingX, kPromptPaddingY, kPromptLineHeight});
        return;
    }
    draw_wrapped_text(screen, text, font, constants_.colors.BLACK, rect, kFittedLineGap, TextAlign::Center);
}

void ChoiceGame::_add_web_content_block(const ContentBlock& block) {
    if (!record_web_content_ || block.text.empty()) return;
    _web_content_blocks.push_back(block);
}

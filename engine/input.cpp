#include "input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pointer.h"

namespace larnivo {

namespace {

// A wheel reports its steps as an int; a step count past this is taken as
// this many. It is far more than the guide's lines, and keeps negating and
// adding clear of the int limits whatever a device sends.
constexpr int kMostWheelSteps = 1 << 20;

Input pointer_press(const ScreenPos& pos) {
    Input in{InputKind::PointerPress};
    in.x = pos.first;
    in.y = pos.second;
    return in;
}

Input scroll_by(int lines) {
    Input in{InputKind::ScrollLines};
    in.amount = lines;
    return in;
}

}  // namespace

TranslatedEvent EventTranslator::translate(const SDL_Event& event, SDL_Surface* screen, bool guide_showing,
                                           int guide_line_step) {
    TranslatedEvent out;
    if (!guide_showing) touch_.reset();
    switch (event.type) {
        case SDL_QUIT:
            out.input = Input{InputKind::Close};
            return out;
        case SDL_KEYDOWN: {
            if (event.key.repeat) return out;  // a held key counts as one press
            const SDL_Keycode key = event.key.keysym.sym;
            const Uint16 mod = event.key.keysym.mod;
            if (key == SDLK_m && (mod & KMOD_CTRL) && (mod & KMOD_ALT)) {
                out.input = Input{InputKind::AdminKeys};
            } else if (key == SDLK_p) {
                out.input = Input{InputKind::PlayersKey};
            } else if (key == SDLK_BACKSPACE) {
                out.input = Input{InputKind::Backspace};
            } else if (key == SDLK_i) {
                out.input = Input{InputKind::GuideKey};
            } else if (key == SDLK_r) {
                out.input = Input{InputKind::RecordsKey};
            } else if (key == SDLK_g) {
                out.input = Input{InputKind::TitlesKey};
            } else if (key == SDLK_s) {
                out.input = Input{InputKind::SpeechKey};
            } else if (key == SDLK_ESCAPE) {
                out.input = Input{InputKind::Escape};
            } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
                Input in{InputKind::Arrow};
                in.key = key;
                out.input = in;
            } else if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) {
                out.input = scroll_by(key == SDLK_PAGEUP ? -kGuidePageLines : kGuidePageLines);
            } else if (key == SDLK_SPACE || key == SDLK_RETURN) {
                Input in{InputKind::KeyPress};
                in.key = key;  // the care worker's name box tells a space from a confirmation
                out.input = in;
            } else if (key == SDLK_TAB) {
                // The care worker's screen moves its focus round its targets.
                Input in{InputKind::Arrow};
                in.key = key;
                out.input = in;
            } else if (!SDL_IsTextInputActive() && ((key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_KP_1 && key <= SDLK_KP_0))) {
                // The code's digits, typed while no text input is on (it is
                // on only for a name, where the digit arrives as text).
                Input in{InputKind::TextInput};
                const int digit = key >= SDLK_0 && key <= SDLK_9 ? key - SDLK_0 : key == SDLK_KP_0 ? 0 : key - SDLK_KP_1 + 1;
                in.text = std::string(1, static_cast<char>('0' + digit));
                out.input = in;
            }
            return out;
        }
        case SDL_TEXTINPUT: {
            // Only while the controller has SDL's text input on (a name
            // being typed); a syllable finished by the input method arrives
            // here whole.
            Input in{InputKind::TextInput};
            in.text = event.text.text;
            out.input = in;
            return out;
        }
        case SDL_TEXTEDITING: {
            // The input method's syllable still being composed; empty when
            // the composition ends.
            Input in{InputKind::TextEditing};
            in.text = event.edit.text;
            out.input = in;
            return out;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A tap also arrives as a finger press; its synthesised mouse
            // press is dropped so that the tap acts once.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return out;
            if (auto pos = get_touch_pos(event, screen)) out.input = pointer_press(*pos);
            return out;
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return out;
            if (guide_showing) {
                // On the guide a finger may drag the text: the press waits
                // for the finger to lift without having scrolled.
                if (std::isfinite(event.tfinger.y)) touch_ = Touch{event.tfinger.fingerId, event.tfinger.y, 0};
                return out;
            }
            if (auto pos = get_touch_pos(event, screen)) out.input = pointer_press(*pos);
            return out;
        case SDL_FINGERMOTION: {
            if (!touch_ || event.tfinger.fingerId != touch_->finger || !screen || guide_line_step <= 0) return out;
            if (!std::isfinite(event.tfinger.y)) return out;
            // The text follows the finger: moving it up shows later lines.
            const double moved_px = (touch_->start_y - event.tfinger.y) * screen->h;
            const int lines = static_cast<int>(std::clamp(moved_px / guide_line_step, -1e6, 1e6));
            if (lines != touch_->scrolled) {
                out.input = scroll_by(lines - touch_->scrolled);
                touch_->scrolled = lines;
            }
            return out;
        }
        case SDL_FINGERUP: {
            if (!touch_ || event.tfinger.fingerId != touch_->finger) return out;
            const Touch done = *touch_;
            touch_.reset();
            if (done.scrolled != 0) return out;  // a drag, not a press
            if (auto pos = get_touch_pos(event, screen)) out.input = pointer_press(*pos);
            return out;
        }
        case SDL_MOUSEWHEEL: {
            long long steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            steps = std::clamp<long long>(steps, -kMostWheelSteps, kMostWheelSteps);
            // Turning the wheel toward the user (negative) shows later lines.
            out.input = scroll_by(static_cast<int>(-steps));
            return out;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.redraw = true;
                    break;
                default:
                    break;
            }
            return out;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            out.redraw = true;
            return out;
        default:
            return out;
    }
}

}  // namespace larnivo

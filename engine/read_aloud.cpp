// What the game reads aloud, and when (read_aloud.h).
#include "read_aloud.h"

#include "frame_view.h"
#include "platform.h"

namespace larnivo {

namespace {

using namespace GAME_STATES;

bool on_play_screen(const std::string& state) { return state == PLAYING || state == FEEDBACK; }
bool completion(const std::string& state) { return state == LEVEL_COMPLETE || state == GAME_COMPLETE; }

}  // namespace

ReadAloud::ReadAloud(SpeechOut& out, const TextSource& texts, std::function<void(bool)> remember)
    : out_(out), texts_(texts), remember_(std::move(remember)) {}

void ReadAloud::toggle() {
    if (on_) {
        turn_off();
        if (remember_) remember_(false);
        return;
    }
    turn_on(true);
    if (on_ && remember_) remember_(true);
}

void ReadAloud::set_on(bool on, bool announce) {
    if (on == on_) return;
    if (on) turn_on(announce);
    else turn_off();
}

void ReadAloud::turn_on(bool announce) {
    if (!out_.available()) {
        menu_.note = texts_.get_text("speech_no_voice");
        return;
    }
    on_ = true;
    menu_.on = true;
    menu_.note.clear();
    if (announce) say({texts_.get_text("speech_turned_on")});
}

void ReadAloud::turn_off() {
    on_ = false;
    menu_.on = false;
    menu_.note.clear();
    out_.stop();
    speaking_ = false;
}

void ReadAloud::repeat(const GameFlow& flow) {
    if (!on_ || !on_play_screen(flow.view().state)) return;
    say(question_parts(flow));
}

ReadAloud::Seen ReadAloud::look(const GameFlow& flow) const {
    const FlowState& s = flow.view();
    Seen seen;
    seen.state = s.state;
    if (on_play_screen(s.state)) {
        if (const Trial* trial = flow.levels().get_current_trial()) {
            const LevelInfo info = flow.levels().get_level_info();
            seen.level = info.level;
            seen.question = info.question;
            seen.prompt = trial->prompt;
            seen.focus = s.keyboard_focus_index;
        }
        if (s.state == FEEDBACK) seen.feedback = s.feedback_text;
    }
    return seen;
}

void ReadAloud::follow(const GameFlow& flow) {
    const Seen now = look(flow);
    const Seen was = seen_;
    seen_ = now;
    // The menu's note belongs to the menu: gone once the player leaves it.
    if (now.state != MENU) menu_.note.clear();
    if (!on_ || now == was) return;

    if (now.state == PLAYING) {
        const bool new_question = !on_play_screen(was.state) || now.level != was.level ||
                                  now.question != was.question || now.prompt != was.prompt;
        if (new_question) {
            say(question_parts(flow));
        } else if (now.focus != was.focus) {
            const Trial* trial = flow.levels().get_current_trial();
            if (trial && now.focus >= 0 && now.focus < static_cast<int>(trial->options.size()))
                say({trial->options[static_cast<std::size_t>(now.focus)]});
        }
        return;
    }
    if (now.state == FEEDBACK) {
        if (was.state != FEEDBACK || now.feedback != was.feedback) say({now.feedback});
        return;
    }
    if (completion(now.state)) {
        if (now.state != was.state) say(completion_parts(flow));
        return;
    }
    // The menu, the guide, the records: what the play screen or a
    // completion screen was saying stops with it.
    if ((on_play_screen(was.state) || completion(was.state)) && speaking_) {
        out_.stop();
        speaking_ = false;
    }
}

std::vector<std::string> ReadAloud::question_parts(const GameFlow& flow) const {
    std::vector<std::string> parts;
    const Trial* trial = flow.levels().get_current_trial();
    if (!trial) return parts;
    parts.push_back(trial->prompt);
    parts.insert(parts.end(), trial->options.begin(), trial->options.end());
    return parts;
}

// The screen's lines top to bottom: its title, the score lines, the hint.
std::vector<std::string> ReadAloud::completion_parts(const GameFlow& flow) const {
    const bool game = flow.view().state == GAME_COMPLETE;
    std::vector<std::string> parts{texts_.get_text(game ? "all_complete" : "complete")};
    const FrameView view = make_frame_view(flow, texts_);
    parts.insert(parts.end(), view.summary_lines.begin(), view.summary_lines.end());
    // The hint is the one the player sees: the game's own line where the game
    // draws the screen, the page dialog's line where the page does (its
    // dialog goes on by its buttons, not by a press on the screen).
    if (game_owns_speech_switch())
        parts.push_back(texts_.get_text(game ? "menu" : "next_level"));
    else
        parts.push_back(texts_.get_text(game ? "dialog_game_body" : "dialog_level_body"));
    return parts;
}

void ReadAloud::say(const std::vector<std::string>& parts) {
    if (parts.empty()) return;
    out_.stop();
    out_.say(parts);
    speaking_ = true;
}

}  // namespace larnivo

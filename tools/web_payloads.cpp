// Plays one whole game of every title, as the browser build runs it (the
// page's overlay installed, the recording renderer drawing), and writes every
// state the game hands to the page, one JSON text a line, on standard output.
// The order of the questions comes from a fixed seed and the clocks stand
// still, so two runs of the same program write the same lines: the browser
// tests compare them with tests/web/fixtures/payloads.jsonl, so that nothing
// the page receives changes unnoticed (the prompt's fitted size and line
// break above all).
//
// Built with the module's toolchain and run by Node.js:
//   node web_payloads.js > payloads.jsonl
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/page_bridge.h"
#include "engine/read_aloud.h"
#include "engine/scripted_play.h"
#include "engine/title_entry.h"
#include "engine/trial_deck.h"
#include "engine/web_dom_overlay.h"
#include "shared/local_clock.h"

namespace {

using namespace larnivo;

// The page: every state is written out; the actions are the script's.
struct PrintingPage : PageObjects {
    std::vector<std::string> actions;
    bool game_ui_present() override { return true; }
    bool set_state(const std::string& json) override {
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fputc('\n', stdout);
        return true;
    }
    std::optional<PageValue> consume_action() override {
        PageValue value;
        if (actions.empty()) return value;
        value.kind = PageValue::Kind::String;
        value.text = actions.front();
        actions.erase(actions.begin());
        return value;
    }
    void focus_canvas() override {}
};

// No voice: reading aloud stays off in this script.
struct Silent : SpeechOut {
    bool available() override { return false; }
    void say(const std::vector<std::string>&) override {}
    void stop() override {}
};

// One frame as the browser's loop runs it, without SDL's events.
void frame(ChoiceGame& game) {
    game.update();
    game.draw();
}

void press(ChoiceGame& game, const Input& input) {
    game.handle_input(input);
    frame(game);
}

// Every question answered, the first `wrong` of each level wrongly, every
// pause waited out, every level's dialog passed, to the game-complete one.
void play_whole_game(ChoiceGame& game, int wrong) {
    press(game, Input{InputKind::KeyPress});
    for (int guard = 0; guard < 100000; ++guard) {
        const std::string& state = game.fields().state;
        if (state == GAME_STATES::PLAYING) {
            const int question = game.levels().get_level_info().question;
            scripted_play::answer(game, question > wrong);
            frame(game);
        } else if (state == GAME_STATES::FEEDBACK) {
            frame(game);
        } else if (state == GAME_STATES::LEVEL_COMPLETE) {
            press(game, Input{InputKind::KeyPress});
        } else {
            return;
        }
    }
}

}  // namespace

int main() {
    process_rng().seed(20261215);
    const TitleProgram program = title_program();
    EngineOptions options;
    options.open_window = false;
    options.log_dir = "/session_logs";
    options.speech = std::make_shared<Silent>();
    options.clock = [] { return local_micros(2026, 12, 15, 17, 42, 10); };
    options.ms_clock = scripted_play::patient_clock();
    std::unique_ptr<ChoiceGame> game = make_game_of_titles(program.titles, options);
    auto page = std::make_unique<PrintingPage>();
    PrintingPage& actions = *page;
    install_web_dom_overlay(*game, program.page_bundle, std::move(page));
    frame(*game);
    for (const TitleDescriptor& title : program.titles.titles) {
        actions.actions.push_back("title:" + title.id);
        frame(*game);
        play_whole_game(*game, 2);
        press(*game, Input{InputKind::KeyPress});  // back to the menu
    }
    std::fflush(stdout);
    return 0;
}

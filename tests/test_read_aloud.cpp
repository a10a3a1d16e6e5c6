// Reading aloud: what the game says at each screen change and key, through
// the seam with a recording voice, on a headless game driven by its inputs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/read_aloud.h"
#include "shared/device_settings.h"
#include "engine/scripted_play.h"
#include "support/test_support.h"
#include "titles/antonym/language.h"

using namespace larnivo;
using namespace testing_support;

namespace {

// Builds the utterance expected for the question now on the game: the prompt first, then the
// options in their order. With no current question it gives a fixed text instead, so it can also
// be called on the menu.
std::string question_of(const Game& g) {
    const Trial* t = g.levels().get_current_trial();
    if (!t) return "(no question)";
    std::vector<std::string> parts{t->prompt};
    parts.insert(parts.end(), t->options.begin(), t->options.end());
    return said(parts);
}

// Builds an input that carries a key code, as the arrows need to tell their direction.
Input key(InputKind kind, SDL_Keycode k = 0) {
    Input in{kind};
    in.key = k;
    return in;
}

// Answers every question of the current level but the last, which it
// answers rightly; the pause after it is left running.
void to_last_answer(Game& g) {
    for (;;) {
        // Taken before answering, so it describes the question about to be answered. The last
        // answer returns before finish_pause, which leaves the step to the completion screen for
        // the case's own action.
        const LevelInfo info = g.levels().get_level_info();
        scripted_play::answer(g, true);
        if (info.question == info.total_questions) return;
        scripted_play::finish_pause(g);
    }
}

// One step of a game and what it must say. The test runs the setup, forgets what was said during
// it, runs the action, and only then calls expected, which can thus read the new screen's texts
// from the game.
struct Case {
    std::string what;
    bool reading_on;  // before the setup
    std::function<void(Game&)> setup;
    std::function<void(Game&)> action;
    // What the action makes the game say, worked out from the game before
    // the action (`before`) and after it (`after`).
    std::function<std::vector<std::string>(const std::string& before, Game& after)> expected;
    // Reading aloud is on after the action.
    bool on_after;
};

// What the recording voice notes for a stop; spoken texts are noted with "say " in front.
const std::string kStop = "stop";

// The table of cases, with small helpers for the steps and expectations that recur. The
// expectations take their texts from the game itself where they can, so most cases do not depend
// on the wording or on which question was drawn.
std::vector<Case> cases() {
    auto nothing = [](Game&) {};
    // From the menu, a plain key press starts play at the first question.
    auto play = [](Game& g) { g.handle_input(Input{InputKind::KeyPress}); };
    // A new question is read as one utterance, with a stop before it to cut off whatever was still
    // being said.
    auto question_now = [](const std::string&, Game& g) { return std::vector<std::string>{kStop, question_of(g)}; };
    auto text = [](const char* key) {
        // The key is captured as a pointer, which stays valid after this function returns because
        // the callers pass string literals.
        return [key](const std::string&, Game& g) { return std::vector<std::string>{kStop, said({g.texts().get_text(key)})}; };
    };
    auto none = [](const std::string&, Game&) { return std::vector<std::string>{}; };
    return {
        {"the first question appears with its answers", true, nothing, play, question_now, true},
        {"the focus moves: the focused answer", true, play,
         [](Game& g) { g.handle_input(key(InputKind::Arrow, SDLK_RIGHT)); },
         [](const std::string&, Game& g) {
             // Focus begins on option 0, so one step right reaches option 1, and only that answer
             // is read. In the next case a step left from option 0 has nowhere to go, and nothing
             // is said.
             return std::vector<std::string>{kStop, said({g.levels().get_current_trial()->options[1]})};
         },
         true},
        {"a focus move that stays put says nothing", true, play,
         [](Game& g) { g.handle_input(key(InputKind::Arrow, SDLK_LEFT)); }, none, true},
        {"a right answer: its message", true, play, [](Game& g) { scripted_play::answer(g, true); },
         text("correct"), true},
        {"a wrong answer: its message", true, play, [](Game& g) { scripted_play::answer(g, false); },
         text("wrong"), true},
        {"the next question after the message", true,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             // The answer belongs to the setup, so its message is dropped from the record and only
             // the question that follows the pause is compared.
             scripted_play::answer(g, true);
         },
         [](Game& g) { scripted_play::finish_pause(g); }, question_now, true},
        {"level complete: its lines", true,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             to_last_answer(g);
         },
         [](Game& g) { scripted_play::finish_pause(g); },
         [](const std::string&, Game& g) {
             // Three lines are joined into one utterance: the heading, the first summary line and
             // the hint for going on. The summary is read after the action, when the completion
             // screen is up.
             return std::vector<std::string>{kStop, said({g.texts().get_text("complete"), g.frame_view().summary_lines[0],
                                                          g.texts().get_text("next_level")})};
         },
         true},
        {"game complete: its lines", true,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             // Levels count from 0 here, so 19 is the twentieth and last. Jumping there lets one
             // finished level end the game instead of leading to a next level.
             g.start_level(19);
             to_last_answer(g);
         },
         [](Game& g) { scripted_play::finish_pause(g); },
         [](const std::string&, Game& g) {
             return std::vector<std::string>{kStop, said({g.texts().get_text("all_complete"),
                                                          g.frame_view().summary_lines[0], g.texts().get_text("menu")})};
         },
         true},
        {"the next level's first question", true,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             to_last_answer(g);
             // Ends on the level-complete screen, where a key press starts the next level.
             scripted_play::finish_pause(g);
         },
         [](Game& g) { g.handle_input(Input{InputKind::KeyPress}); }, question_now, true},
        {"S on the menu turns reading on and says so", false, nothing,
         [](Game& g) { g.handle_input(Input{InputKind::SpeechKey}); },
         [](const std::string&, Game&) { return std::vector<std::string>{kStop, "say 읽어 주기를 켰습니다."}; }, true},
        {"S on the menu again turns it off: silence", true, nothing,
         [](Game& g) { g.handle_input(Input{InputKind::SpeechKey}); },
         [](const std::string&, Game&) { return std::vector<std::string>{kStop}; }, false},
        {"a press on the menu's switch acts as S", false, nothing,
         [](Game& g) {
             // The button's place comes from the game's own layout, so the press hits its middle
             // at whatever size the constants give.
             const Rect b = menu_speech_button(g.constants());
             Input in{InputKind::PointerPress};
             in.x = b.centerx();
             in.y = b.centery();
             g.handle_input(in);
         },
         [](const std::string&, Game&) { return std::vector<std::string>{kStop, "say 읽어 주기를 켰습니다."}; }, true},
        {"S during play: the question and answers again", true, play,
         [](Game& g) { g.handle_input(Input{InputKind::SpeechKey}); }, question_now, true},
        {"S during the message: the question and answers again", true,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             // Leaves the wrong-answer message on screen; the key must then read the question
             // again and not the message.
             scripted_play::answer(g, false);
         },
         [](Game& g) { g.handle_input(Input{InputKind::SpeechKey}); }, question_now, true},
        {"the page's 다시 듣기 during play", true, play,
         [](Game& g) { g.handle_input(Input{InputKind::PageSpeechRepeat}); }, question_now, true},
        {"Escape leaves play: the reading stops", true, play,
         [](Game& g) { g.handle_input(Input{InputKind::Escape}); },
         [](const std::string&, Game&) { return std::vector<std::string>{kStop}; }, true},
        {"the page's menu from level complete: the reading stops", true,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             to_last_answer(g);
             // The level-complete screen is up and its lines have been read; leaving it for the
             // menu must give a stop and no new utterance.
             scripted_play::finish_pause(g);
         },
         [](Game& g) { g.handle_input(Input{InputKind::PageMenu}); },
         [](const std::string&, Game&) { return std::vector<std::string>{kStop}; }, true},
        {"the page turns reading on: the page said so itself", false, nothing,
         [](Game& g) { g.handle_input(Input{InputKind::PageSpeechOn}); }, none, true},
        {"the page turns reading off during play: silence", true, play,
         [](Game& g) { g.handle_input(Input{InputKind::PageSpeechOff}); },
         [](const std::string&, Game&) { return std::vector<std::string>{kStop}; }, false},
        // Off: nothing is said, whatever happens.
        {"off: a question appears", false, nothing, play, none, false},
        {"off: the focus moves", false, play, [](Game& g) { g.handle_input(key(InputKind::Arrow, SDLK_DOWN)); },
         none, false},
        {"off: an answer", false, play, [](Game& g) { scripted_play::answer(g, false); }, none, false},
        {"off: level complete", false,
         [](Game& g) {
             g.handle_input(Input{InputKind::KeyPress});
             // The same path as the level-complete case above, but with reading off, so not even a
             // stop is expected.
             to_last_answer(g);
         },
         [](Game& g) { scripted_play::finish_pause(g); }, none, false},
        {"off: S during play", false, play, [](Game& g) { g.handle_input(Input{InputKind::SpeechKey}); }, none,
         false},
        {"off: Escape from play", false, play, [](Game& g) { g.handle_input(Input{InputKind::Escape}); }, none,
         false},
        {"S on the guide page does nothing", true, [](Game& g) { g.handle_input(Input{InputKind::GuideKey}); },
         [](Game& g) { g.handle_input(Input{InputKind::SpeechKey}); }, none, true},
    };
}

}  // namespace

TEST(ReadAloud, WhatIsSaidAtEachScreenChangeAndKey) {
    // Each case gets its own voice and its own game, so neither the switch nor the place in play
    // carries over.
    for (const Case& c : cases()) {
        auto speech = std::make_shared<RecordingSpeech>();
        HeadlessGame h({1440, 900}, nullptr, nullptr, nullptr, speech);
        Game& g = *h.game;
        // Turned on directly instead of through the S key; the second argument keeps the choice
        // from being remembered.
        if (c.reading_on) g.read_aloud().set_on(true, false);
        c.setup(g);
        // Forgets what the switch and the setup said. It must come after the setup and before the
        // action, or the record would hold more than the action's own speech.
        speech->calls.clear();
        // Taken now because the action may move the game to another question.
        const std::string before = question_of(g);
        c.action(g);
        EXPECT_EQ(speech->calls, c.expected(before, g)) << c.what;
        EXPECT_EQ(g.read_aloud().on(), c.on_after) << c.what;
        // The frame reports the switch as on only while the menu is shown. After Escape with
        // reading on it is true; after S during play it is false although reading is still on.
        EXPECT_EQ(g.frame_view().speech_on, c.on_after && g.fields().state == "menu") << c.what;
    }
}

TEST(ReadAloud, EveryUtteranceStopsTheOneBefore) {
    auto speech = std::make_shared<RecordingSpeech>();
    HeadlessGame h({1440, 900}, nullptr, nullptr, nullptr, speech);
    Game& g = *h.game;
    // Turns reading on from the menu. This gives an utterance of its own, which is the last 1 in
    // the count below.
    g.handle_input(Input{InputKind::SpeechKey});
    scripted_play::play_game(g, 3);
    ASSERT_EQ(g.fields().state, "game_complete");
    // Every question, answer and completion screen of a whole game was read.
    int says = 0;
    for (std::size_t i = 0; i < speech->calls.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix and skips the stops.
        if (speech->calls[i].rfind("say ", 0) != 0) continue;
        ++says;
        // The first record cannot be an utterance, as a stop must come before it; this also keeps
        // the index i - 1 below in range.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(speech->calls[i - 1], "stop") << "before " << speech->calls[i];
    }
    // 20 levels of questions with their messages, 19 level ends, the game's end and the switch.
    EXPECT_GT(says, 20 * 2 + 19 + 1);
    // The end screen's lines must be the very last record, so nothing, not even a stop, may follow
    // them.
    EXPECT_EQ(speech->calls.back(), said({g.texts().get_text("all_complete"), g.frame_view().summary_lines[0],
                                          g.texts().get_text("menu")}));
}

TEST(ReadAloud, NoKoreanVoiceStaysOffWithTheMessageOnTheMenu) {
    auto speech = std::make_shared<RecordingSpeech>();
    // Set before the game is made, so the game has no voice from its start.
    speech->voice = false;
    HeadlessGame h({1440, 900}, nullptr, nullptr, nullptr, speech);
    Game& g = *h.game;
    EXPECT_EQ(speech->asked, 0) << "the voice is looked for when the player asks, not at start";
    g.handle_input(Input{InputKind::SpeechKey});
    // The key press makes one search for a voice. It fails, so the switch stays off and nothing is
    // recorded, and the note on the menu is the player's only answer.
    EXPECT_EQ(speech->asked, 1);
    EXPECT_FALSE(g.read_aloud().on());
    EXPECT_TRUE(speech->calls.empty());
    const FrameView menu = g.frame_view();
    EXPECT_FALSE(menu.speech_on);
    EXPECT_EQ(menu.speech_note, "이 기기에는 한국어 음성이 없어 읽어 드릴 수 없습니다.");
    // Play goes on silent, and the note is gone once the menu is left.
    g.handle_input(Input{InputKind::KeyPress});
    scripted_play::answer(g, true);
    EXPECT_TRUE(speech->calls.empty());
    EXPECT_EQ(g.frame_view().speech_note, "");
    g.handle_input(Input{InputKind::Escape});
    // Coming back to the menu does not bring the note back; it belongs to the failed press, not to
    // the menu.
    EXPECT_EQ(g.frame_view().speech_note, "");
    // A voice installed since: the next S turns it on.
    speech->voice = true;
    // The voice is looked for again on this press, so an earlier failure does not lock reading out
    // for the rest of the run.
    g.handle_input(Input{InputKind::SpeechKey});
    EXPECT_TRUE(g.read_aloud().on());
    EXPECT_EQ(g.frame_view().speech_note, "");
}

TEST(ReadAloud, TheSwitchTellsWhatToRemember) {
    RecordingSpeech speech;
    LanguageManager texts;
    std::vector<bool> remembered;
    // The callback is how the switch hands over a choice to be stored; here it fills a list
    // instead of a file. The list is declared first and so outlives the object that refers to it.
    ReadAloud reading(speech, texts, [&](bool on) { remembered.push_back(on); });
    // Two presses, on and then off, give the two remembered values true and false.
    reading.toggle();
    reading.toggle();
    reading.set_on(true, false);  // read from the device: nothing to remember
    EXPECT_EQ(remembered, (std::vector<bool>{true, false}));
    speech.voice = false;
    // Puts the switch off without a record, so the toggle that follows is an attempt to turn it
    // on, the direction that needs a voice.
    reading.set_on(false, false);
    reading.toggle();  // no voice: stays off, nothing remembered
    EXPECT_EQ(remembered, (std::vector<bool>{true, false}));
}

// The switch is remembered in the settings file beside the session files,
// and the next start reads it: on without saying so again, and where the
// voice has gone since, off with the note on the menu.
TEST(ReadAloud, TheDeviceRemembersTheSwitch) {
    const std::filesystem::path root = make_temp_dir("speech");
    // The session files' folder, not made yet: no game has written a row.
    const std::filesystem::path dir = root / "session_logs";
    const std::filesystem::path file = dir / DEVICE_SETTINGS_FILE;
    // Stands for one start of the program: a new game on the same folders, so the settings file is
    // the only thing that carries the switch from one start to the next. The test keeps its own
    // share of the voice and can read the record while the game runs.
    auto start = [&](std::shared_ptr<RecordingSpeech> speech) {
        EngineOptions options;
        options.open_window = false;
        options.log_dir = dir.string();
        options.fallback_log_dir = (dir / "fallback").string();
        options.ms_clock = scripted_play::patient_clock();
        options.speech = std::move(speech);
        return std::make_unique<Game>(title_constants_for({1440, 900}), options);
    };
    auto voice = std::make_shared<RecordingSpeech>();
    {
        // Each start has its own block, so the game before is destroyed before the next one reads
        // the file.
        auto g = start(voice);
        EXPECT_FALSE(g->read_aloud().on()) << "off by default";
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written before the player chooses";
        g->handle_input(Input{InputKind::SpeechKey});
        // Read while the game is still running: the choice is written at the key press, not at
        // exit, and the missing folder has been made by then.
        EXPECT_EQ(read_file(file), "speech=on\n");
    }
    // The same voice serves the next start, so the announcement from this one must be cleared for
    // the silence check to mean anything.
    voice->calls.clear();
    {
        auto g = start(voice);
        EXPECT_TRUE(g->read_aloud().on());
        EXPECT_TRUE(g->frame_view().speech_on);
        EXPECT_TRUE(voice->calls.empty()) << "no announcement at start";
        g->handle_input(Input{InputKind::KeyPress});
        // The setting that was read back works in play as well: the first question is read with no
        // press of S in this run.
        EXPECT_EQ(voice->calls, (std::vector<std::string>{"stop", question_of(*g)}));
    }
    auto mute = std::make_shared<RecordingSpeech>();
    mute->voice = false;
    {
        auto g = start(mute);
        // The file still says on, but without a voice the game starts with reading off.
        EXPECT_FALSE(g->read_aloud().on());
        EXPECT_EQ(g->frame_view().speech_note, "이 기기에는 한국어 음성이 없어 읽어 드릴 수 없습니다.");
        EXPECT_EQ(read_file(file), "speech=on\n") << "kept for when the voice is back";
    }
    {
        auto g = start(voice);
        // One press turns reading off only because the start before left "speech=on" in the file;
        // had it stored off, this press would have turned reading on.
        g->handle_input(Input{InputKind::SpeechKey});
        EXPECT_FALSE(g->read_aloud().on());
        EXPECT_EQ(read_file(file), "speech=off\n");
    }
    {
        auto g = start(voice);
        // An off that was stored is read back too, and the start stays off even though a voice is
        // there.
        EXPECT_FALSE(g->read_aloud().on());
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// Reading aloud ("읽어 주기"): what the game says, and when.
//
// `SpeechOut` is the seam to a voice: the platform files give the system's
// (speech_posix.cpp: speech-dispatcher, speech_windows.cpp: SAPI,
// speech_web.cpp: the page's speechSynthesis); tests give a recording one.
// `ReadAloud` decides what to say. The controller calls `follow` after every
// input and every frame's tick, and `ReadAloud` compares what the screen
// holds with what it saw last: a new question is read with its four answers
// in their order, a focus move reads the focused answer, the message after an
// answer is read, and so are the lines of the level-complete and
// game-complete screens. Each new utterance first stops the one before;
// leaving the play screen stops it. Off (the default), nothing is said.
//
// Nothing waits for speech: `say` hands the parts over and returns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_flow.h"
#include "title_contract.h"

namespace larnivo {

class SpeechOut {
public:
    virtual ~SpeechOut() = default;
    // A Korean voice is there to speak with. May take a moment the first
    // time (a connection to the system's speech service); asked when the
    // player turns reading on, never every frame.
    virtual bool available() = 0;
    // Says the parts in order, with a short pause between them, and returns
    // at once.
    virtual void say(const std::vector<std::string>& parts) = 0;
    // Silences what is being said; nothing when nothing is.
    virtual void stop() = 0;
};

// The system's voice for this build (speech_posix.cpp, speech_windows.cpp,
// speech_web.cpp). Never null: where no voice can be reached its
// `available()` is false.
std::unique_ptr<SpeechOut> make_system_speech();

// What the menu shows of reading aloud.
struct SpeechMenuView {
    bool on = false;
    std::string note;  // a message for the player, empty for none
};

class ReadAloud {
public:
    // Keeps both references. `remember` is told every change of the switch
    // the player makes (stored on the device); may be empty.
    ReadAloud(SpeechOut& out, const TextSource& texts, std::function<void(bool)> remember = {});

    bool on() const { return on_; }
    const SpeechMenuView& menu_view() const { return menu_; }

    // The switch on the desktop's menu (S, or a press on its button): on
    // says "읽어 주기를 켰습니다." at once; where no Korean voice is there it
    // stays off and the menu says so. Off stops what is being said.
    void toggle();
    // Turns reading on or off. `announce`: say that it is on (the page says
    // it itself, inside the player's touch). On without a Korean voice
    // leaves it off with the menu's note. Nothing is remembered: the
    // caller's switch was read from the device, or is the page's.
    void set_on(bool on, bool announce);
    // "다시 듣기": the question and its answers again (play screen only).
    void repeat(const GameFlow& flow);
    // What changed on screen since the last call, said.
    void follow(const GameFlow& flow);

private:
    // The parts of the screen that are read, to compare frame by frame.
    struct Seen {
        std::string state;
        int level = 0;
        int question = 0;
        int focus = -1;
        std::string prompt;
        std::string feedback;
        bool operator==(const Seen& o) const {
            return state == o.state && level == o.level && question == o.question && focus == o.focus &&
                   prompt == o.prompt && feedback == o.feedback;
        }
    };
    Seen look(const GameFlow& flow) const;
    std::vector<std::string> question_parts(const GameFlow& flow) const;
    std::vector<std::string> completion_parts(const GameFlow& flow) const;
    void say(const std::vector<std::string>& parts);
    void turn_on(bool announce);
    void turn_off();

    SpeechOut& out_;
    const TextSource& texts_;
    std::function<void(bool)> remember_;
    bool on_ = false;
    bool speaking_ = false;  // something was said and not stopped since
    SpeechMenuView menu_;
    Seen seen_;
};

}  // namespace larnivo

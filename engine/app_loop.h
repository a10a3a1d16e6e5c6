// The program's life in three steps, the same on every build: init once,
// iterate once per frame, quit once. The desktop's `while` loop and the
// browser's frame callback both drive these; only the waiting between
// frames differs (the frame clock on the desktop, the display's refresh in
// the browser).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "choice_engine.h"

class AppLoop {
public:
    using Factory = std::function<std::unique_ptr<ChoiceGame>()>;

    // Builds the game with `make` and attaches the page (browser build).
    // False when it could not start; the failure has been reported.
    bool init(const Factory& make, const std::string& page_bundle);
    // One frame. False once the game has ended: the window was closed, or a
    // failure ended the loop (reported).
    bool iterate();
    // The final steps, once, whatever ended the loop: an open session
    // recorded as "stopped", the game and its window gone, then the media
    // library shut down. Gives the exit status: 0, or 1 after a failure.
    int quit();

    // The running game; null before init and after quit.
    ChoiceGame* game() { return game_.get(); }

private:
    std::unique_ptr<ChoiceGame> game_;
    bool failed_ = false;
    bool quit_done_ = false;
};

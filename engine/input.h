// Puts SDL's events into the words of the game flow's table (game_flow.h).
#pragma once

#include <SDL.h>

#include <optional>

#include "game_flow.h"

struct TranslatedEvent {
    std::optional<Input> input;
    bool redraw = false;  // the window may have lost or resized its contents
};

class EventTranslator {
public:
    // `guide_showing`: the guide page is on screen, where a finger drags the
    // text instead of pressing at once. `guide_line_step`: pixels between
    // two guide lines, which a drag must cover to scroll by one line.
    TranslatedEvent translate(const SDL_Event& event, SDL_Surface* screen, bool guide_showing, int guide_line_step);

    // Lines Page Up and Page Down scroll the guide by.
    static constexpr int kGuidePageLines = 8;

private:
    // A finger down on the guide page, until it is lifted.
    struct Touch {
        SDL_FingerID finger = 0;
        float start_y = 0;   // normalised, 0 .. 1
        int scrolled = 0;    // lines scrolled by this drag so far
    };
    std::optional<Touch> touch_;
};

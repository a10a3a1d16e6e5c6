// The prompt on the board: one line at the largest size that fits, and a
// prompt too long for one line even at the smallest size tried broken into
// two even lines at a space, on real surfaces at both screen sizes, drawn on
// the desktop and recorded for the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/recording_renderer.h"
#include "engine/resources.h"
#include "shared/senior_helpers.h"
#include "support/pixel_support.h"
#include "support/test_support.h"
#include "titles/antonym/levels.h"

using namespace larnivo;
using namespace testing_support;
using namespace pixel_support;

namespace {

// Each test below runs once per size, because the width of the prompt box decides which prompts
// need two lines.
const std::vector<ScreenSize> kSizes = {{1440, 900}, {1100, 740}};

// Three short sayings, two long sentences with spaces, and a long one without a space. The test
// measures each prompt to choose its branch, so nothing here depends on the position in the list.
const std::vector<std::string> kPrompts = {
    "가는 말이 고와야 오는 말이 곱다",
    "낮말은 새가 듣고 밤말은 쥐가 듣는다",
    "원숭이도 나무에서 떨어질 때가 있다",
    "가는 말이 고와야 오는 말이 곱다는 말은 내가 남에게 곱게 말해야 남도 나에게 곱게 말한다는 뜻입니다",
    "천 리 길도 한 걸음부터 시작하고 티끌 모아 태산이 되며 낙숫물이 댓돌을 뚫는다고 옛사람들이 말했습니다",
    "띄어쓰기가하나도없는아주긴문장은두줄로나눌자리가없으므로예전처럼글자크기를줄여서감싸서그립니다요",
};

// Rows of `area` holding ink, grouped into bands of consecutive rows.
int ink_bands(const SDL_Surface* s, const Rect& area, Color bg) {
    // A band begins where a row with ink follows a row without. Rows of ink, ink, blank, ink give
    // 2; two text lines with no blank row between them would count as one band.
    int bands = 0;
    bool in_band = false;
    for (int y = area.y; y < area.bottom(); ++y) {
        // Looks at a strip one pixel high across the whole width of the area.
        const bool ink = ink_in(s, Rect{area.x, y, area.width, 1}, bg) > 0;
        if (ink && !in_band) ++bands;
        in_band = ink;
    }
    return bands;
}

}  // namespace

class PromptLines : public ::testing::TestWithParam<ScreenSize> {};

// Names the runs by size, such as 1440x900, using only characters that GoogleTest accepts in test
// names.
INSTANTIATE_TEST_SUITE_P(BothScreens, PromptLines, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

TEST_P(PromptLines, OneLineWhenItFitsAtSomeSizeElseTwoEvenLinesBrokenAtASpace) {
    HeadlessGame h(GetParam());
    ChoiceGame& g = *h.game;
    const TitleConstants& k = g.constants();
    const Rect box = layout_play(4, k, g.settings()).prompt;
    // Nine tenths of the small size, cut to a whole number, but not under 20: a small size of 24
    // would give 21, and 22 would give 19 and so be raised to 20. The prompt's width at this size
    // decides which branch below applies.
    const int floor = std::max(20, static_cast<int>(k.font_size_small * 0.9));
    int two_line_prompts = 0;
    for (const std::string& prompt : kPrompts) {
        PlayScreen& play = g.ui_renderer().play_screen();
        const PlayScreen::FittedPrompt fitted = play.fit_prompt(box, prompt);
        const bool fits_one_line = load_ui_font(floor)->measure(prompt) <= box.width;
        const std::size_t space = prompt.find(' ');
        if (fits_one_line) {
            EXPECT_EQ(fitted.text, prompt) << prompt;
            EXPECT_LE(play.sized_font(fitted.size).measure(prompt), box.width) << prompt;
            // Below the medium size, two steps up must already be too wide, or a larger size was
            // passed over. At the medium size itself this is not asked.
            if (fitted.size < k.font_size_medium) {
                EXPECT_GT(play.sized_font(fitted.size + 2).measure(prompt), box.width) << "the largest that fits";
            }
        } else if (space != std::string::npos) {
            ++two_line_prompts;
            // The line break takes the place of one space, byte for byte, so the same index points
            // at that space in the prompt: "ab cd" becomes "ab\ncd" and both have it at 2.
            const std::size_t at = fitted.text.find('\n');
            ASSERT_NE(at, std::string::npos) << prompt;
            EXPECT_EQ(fitted.text.find('\n', at + 1), std::string::npos) << "two lines";
            EXPECT_EQ(prompt[at], ' ') << "broken at a space";
            // Joining the lines again with a space must give back the prompt, so no character was
            // lost or added.
            EXPECT_EQ(fitted.text.substr(0, at) + " " + fitted.text.substr(at + 1), prompt);
            const Font& font = play.sized_font(fitted.size);
            EXPECT_LE(font.measure(fitted.text.substr(0, at)), box.width) << prompt;
            EXPECT_LE(font.measure(fitted.text.substr(at + 1)), box.width) << prompt;
            // No other space makes the longer line shorter.
            const auto measure = load_ui_font(floor);
            // The longer of the two lines is what counts: a break into 300 and 500 scores 500 and
            // loses to one into 420 and 380. Widths are taken at the floor size for the chosen
            // space and its rivals alike. The loop also meets the chosen space itself, hence less
            // or equal.
            const int chosen = std::max(measure->measure(prompt.substr(0, at)), measure->measure(prompt.substr(at + 1)));
            for (std::size_t other = prompt.find(' '); other != std::string::npos; other = prompt.find(' ', other + 1))
                EXPECT_LE(chosen,
                          std::max(measure->measure(prompt.substr(0, other)), measure->measure(prompt.substr(other + 1))))
                    << prompt << " at " << other;

            // Drawn: two bands of ink inside the prompt box, nothing outside it.
            PlayView view;
            view.prompt = prompt;
            view.layout = layout_play(4, k, g.settings());
            auto surface = make_surface(k.screen_width, k.screen_height);
            // White is the background that ink_bands compares with, so the surface has to be
            // filled before drawing.
            fill(surface.get(), k.colors.WHITE);
            play.draw(surface.get(), view, true);
            EXPECT_EQ(ink_bands(surface.get(), box, k.colors.WHITE), 2) << prompt;
            auto want = make_surface(k.screen_width, k.screen_height);
            fill(want.get(), k.colors.WHITE);
            // Draws the expected picture directly, with the fitted text and font in the same box,
            // to compare with what the play screen drew.
            draw_wrapped_text(want.get(), fitted.text, font, k.colors.BLACK, box, kPromptLineGap, TextAlign::Center);
            // Slightly smaller than the box, which leaves the pixels along its edge out of the
            // comparison.
            const Rect inside = box.inflate(-2, -2);
            SDL_Rect clip{inside.x, inside.y, inside.width, inside.height};
            // Copies the same region of each picture to a surface of its own, so that the rest of
            // the play screen does not enter the comparison.
            auto cut = [&](SDL_Surface* s) {
                auto part = make_surface(clip.w, clip.h);
                SDL_BlitSurface(s, &clip, part.get(), nullptr);
                return part;
            };
            EXPECT_TRUE(same_pixels(cut(surface.get()).get(), cut(want.get()).get())) << prompt;

            // Recorded for the page: the same two lines at the same size.
            OverlayCapture capture;
            RecordingRenderer recorder(capture, g.texts(), k, play);
            recorder.begin_frame(nullptr);
            recorder.draw_play(view);
            // Must stop the test when nothing was recorded, because front() on an empty list is
            // undefined. The prompt is expected as the first block.
            ASSERT_FALSE(capture.blocks.empty());
            EXPECT_EQ(capture.blocks.front().text, fitted.text);
            EXPECT_EQ(capture.blocks.front().fontSize, fitted.size);
        } else {
            EXPECT_EQ(fitted.text, prompt) << "no space: wrapped as before";
        }
    }
    // Guards the branch above: if fonts or boxes changed so that the long prompts fitted on one
    // line, its checks would silently stop running.
    EXPECT_GE(two_line_prompts, 2) << "the table reaches the two-line case";
}

TEST_P(PromptLines, EveryAntonymPromptIsOneLineAtTheMediumSize) {
    HeadlessGame h(GetParam());
    ChoiceGame& g = *h.game;
    LevelManager levels;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        levels.start_level(level);
        // The first trial is current as soon as the level starts, so it is checked before moving
        // on; calling next_trial first would skip it.
        do {
            const Trial* t = levels.get_current_trial();
            ASSERT_NE(t, nullptr);
            // Worked out anew for each trial, because the layout is given the number of options.
            const Rect box = layout_play(static_cast<int>(t->options.size()), g.constants(), g.settings()).prompt;
            const PlayScreen::FittedPrompt& fitted = g.ui_renderer().play_screen().fit_prompt(box, t->prompt);
            EXPECT_EQ(fitted.text, t->prompt);
            EXPECT_EQ(fitted.size, g.constants().font_size_medium) << t->prompt;
        } while (levels.next_trial());
    }
}

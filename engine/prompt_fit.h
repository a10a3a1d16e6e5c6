// The fitting of the board's prompt into its box, by any TextMeasure.
//
// The prompt takes the largest size, from the medium size down in steps of
// two pixels, at which it fits the prompt box on one line. A prompt that fits
// one line at none of these sizes (a long proverb) is broken into two lines
// at the space that makes them most even, and takes the largest size at
// which both lines fit. A prompt that has no space to break at, or has line
// breaks of its own, takes the largest size at which its wrapped lines fit.
//
// The desktops measure with the game's fonts (PlayScreen); the browser with
// the table of the page's face made at build time (page_face_measures), whose
// widths are SDL_ttf's on the same face, so both fit alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../shared/rect.h"
#include "../shared/text_measure.h"
#include "title_contract.h"

namespace larnivo {

// Line gap of a prompt's wrapped lines, in pixels.
inline constexpr int kPromptLineGap = 8;

// The prompt as drawn in its box: its size, and its text with the line
// break put in ('\n') when it is broken into two lines.
struct FittedPrompt {
    int size = 0;
    std::string text;
};

class PromptFitter {
public:
    // The measure at a pixel size; it outlives the fitter.
    using MeasureAt = std::function<const TextMeasure&(int size)>;
    // `remember` says whether the last search may be kept (off, every call
    // searches anew: the benchmark's naive frame).
    PromptFitter(const TitleConstants& constants, MeasureAt measure_at, std::function<bool()> remember = nullptr);

    const FittedPrompt& fit(const Rect& box, const std::string& text);
    // Another title's constants of the same screen size and type scale.
    void set_constants(const TitleConstants& constants) { constants_ = constants; }

    // The sizes whose widths and line skips a fit may ask for: the medium
    // size down in steps of two while above the floor, then the floor (at
    // which the break of a long prompt is chosen).
    static std::vector<int> sizes_measured(const TitleConstants& constants);
    // The smallest size a prompt is drawn at when it must be broken.
    static int floor_size(const TitleConstants& constants);

private:
    int wrapped_size(const Rect& box, const std::string& text);

    TitleConstants constants_;
    MeasureAt measure_at_;
    std::function<bool()> remember_;
    // The search of the last prompt fitted: its text, box and result.
    std::string fitted_text_;
    Rect fitted_box_;
    FittedPrompt fitted_;
};

}  // namespace larnivo

/*
 * Searches downwards from the medium size for a prompt size that fits, in up to three ways: one
 * line, two lines broken at a chosen space, or free wrapping. Widths and line heights come only
 * from the measure callback, so the search itself knows nothing of fonts. The last text, box and
 * result are kept together, and a repeated call is answered from them.
 */
#include "prompt_fit.h"

#include <algorithm>
#include <utility>

#include "../shared/text_lines.h"

namespace larnivo {

namespace {

constexpr int kFittedSizeStep = 2;
constexpr int kFittedFloorMin = 20;

}  // namespace

PromptFitter::PromptFitter(const TitleConstants& constants, MeasureAt measure_at, std::function<bool()> remember)
    : constants_(constants), measure_at_(std::move(measure_at)), remember_(std::move(remember)) {}

// The cast cuts the fraction off: a small size of 24 gives 21, while 20 gives 18 and is raised to
// 20.
int PromptFitter::floor_size(const TitleConstants& constants) {
    return std::max(kFittedFloorMin, static_cast<int>(constants.font_size_small * 0.9));
}

std::vector<int> PromptFitter::sizes_measured(const TitleConstants& constants) {
    const int floor = floor_size(constants);
    std::vector<int> sizes;
    // With a medium size of 32 and a floor of 21 this lists 32, 30 and so on to 22; the floor is
    // then added once, whether or not the steps would meet it.
    for (int size = constants.font_size_medium; size > floor; size -= kFittedSizeStep) sizes.push_back(size);
    sizes.push_back(floor);
    return sizes;
}

// The largest size at which the wrapped lines fit the box, or the floor.
int PromptFitter::wrapped_size(const Rect& box, const std::string& text) {
    const int floor = floor_size(constants_);
    int size = constants_.font_size_medium;
    while (size > floor) {
        const TextMeasure& measure = measure_at_(size);
        const int lines = static_cast<int>(wrap_text(text, measure, box.width).size());
        // The gap lies between lines, not after the last: three lines with a skip of 30 take 3 *
        // 38 - 8 = 106 pixels.
        const int block = lines * (measure.line_skip() + kPromptLineGap) - kPromptLineGap;
        if (block <= box.height) break;
        size -= kFittedSizeStep;
    }
    return size;
}

const FittedPrompt& PromptFitter::fit(const Rect& box, const std::string& text) {
    // The search depends only on the text and the box (the measures stay for
    // the run), so the same prompt keeps its size without a new search.
    const bool remember = !remember_ || remember_();
    // Size 0 marks a fitter that has not searched yet. A kept result also outlives set_constants,
    // which is why the new constants must share the type scale. The returned reference is to this
    // one result, so the next search overwrites it.
    if (remember && fitted_.size > 0 && box == fitted_box_ && text == fitted_text_) return fitted_;
    fitted_text_ = text;
    fitted_box_ = box;
    fitted_ = FittedPrompt{0, text};
    const int floor = floor_size(constants_);
    const bool breaks_of_its_own = text.find('\n') != std::string::npos;
    if (!breaks_of_its_own) {
        for (int size = constants_.font_size_medium; size >= floor; size -= kFittedSizeStep) {
            const TextMeasure& measure = measure_at_(size);
            if (measure.measure(text) <= box.width && measure.line_skip() <= box.height) {
                fitted_.size = size;
                return fitted_;
            }
        }
    }
    // Two lines, broken at the space that leaves the longer line shortest
    // (measured at the floor size, the one every size scales from alike).
    std::size_t best = std::string::npos;
    if (!breaks_of_its_own) {
        const TextMeasure& measure = measure_at_(floor);
        int best_width = 0;
        // A space at either end is passed over, as it would leave an empty line. On a tie the
        // earlier space wins: at 10 pixels a character, "aa bb cc" gives 50 at both spaces and
        // breaks at the first.
        for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
            const int width = std::max(measure.measure(text.substr(0, at)), measure.measure(text.substr(at + 1)));
            if (at > 0 && at + 1 < text.size() && (best == std::string::npos || width < best_width)) {
                best = at;
                best_width = width;
            }
        }
    }
    // Reached without a break when the prompt has its own line breaks or no inner space.
    if (best == std::string::npos) {
        fitted_.size = wrapped_size(box, text);
        return fitted_;
    }
    const std::string first = text.substr(0, best);
    const std::string second = text.substr(best + 1);
    fitted_.text = first + "\n" + second;
    // Stands when no size in the loop fits, and the prompt is then drawn at the floor even if it
    // overflows the box.
    fitted_.size = floor;
    for (int size = constants_.font_size_medium; size >= floor; size -= kFittedSizeStep) {
        const TextMeasure& measure = measure_at_(size);
        const int block = 2 * (measure.line_skip() + kPromptLineGap) - kPromptLineGap;
        if (measure.measure(first) <= box.width && measure.measure(second) <= box.width && block <= box.height) {
            fitted_.size = size;
            break;
        }
    }
    return fitted_;
}

}  // namespace larnivo

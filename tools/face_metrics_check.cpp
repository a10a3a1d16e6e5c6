// Holds the browser build's table of the page's face against SDL_ttf: for
// every prompt of every title (tools/fitted_prompts), at every size the
// fitting tries, the width of the prompt, of the two halves at each of its
// spaces and of every line and candidate line the wrapping measures, and
// every width the fitting itself asks for, must be TTF_SizeUTF8's on the
// same face (through the desktop's Font), and so must the line skip of every
// size the table holds; then the fitted size and text must be the same by
// both. Prints what it compared; exits 1 naming the first differences.
//
// Built with the module's toolchain and run by Node.js with the host's files:
//   face_metrics_check FACE.ttf
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prompt_fit.h"
#include "shared/face_metrics.h"
#include "shared/font.h"
#include "shared/text_lines.h"
#include "tools/fitted_prompts.h"

namespace {

using namespace larnivo;

struct Tally {
    long widths = 0;
    long line_skips = 0;
    long fits = 0;
    long differences = 0;
    void differ(const std::string& what) {
        if (++differences <= 20) std::fprintf(stderr, "face_metrics_check: %s\n", what.c_str());
    }
};

// SDL_ttf's measure, with each width compared with the table's on the way.
class Compared : public TextMeasure {
public:
    Compared(const Font& font, const FaceMetrics& table, int size, Tally& tally)
        : font_(font), table_(table, size), size_(size), tally_(tally) {}
    int measure(const std::string& text) const override {
        const int want = font_.measure(text);
        const int got = table_.measure(text);
        ++tally_.widths;
        if (got != want)
            tally_.differ("size " + std::to_string(size_) + ", \"" + text + "\": table " + std::to_string(got) +
                          ", SDL_ttf " + std::to_string(want));
        return want;
    }
    int line_skip() const override { return font_.line_skip(); }

private:
    const Font& font_;
    FaceMeasure table_;
    int size_;
    Tally& tally_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: face_metrics_check FACE.ttf\n");
        return 2;
    }
    const std::string face = argv[1];
    const FaceMetrics& table = page_face_metrics();
    Tally tally;
    std::map<int, std::unique_ptr<Font>> fonts;
    auto font_at = [&](int size) -> const Font& {
        auto it = fonts.find(size);
        if (it == fonts.end()) it = fonts.emplace(size, Font::open_file(face, size)).first;
        if (!it->second) {
            std::fprintf(stderr, "face_metrics_check: SDL_ttf cannot open %s\n", face.c_str());
            std::exit(1);
        }
        return *it->second;
    };
    std::map<int, std::unique_ptr<Compared>> compared;
    auto compared_at = [&](int size) -> const TextMeasure& {
        auto it = compared.find(size);
        if (it == compared.end())
            it = compared.emplace(size, std::make_unique<Compared>(font_at(size), table, size, tally)).first;
        return *it->second;
    };

    for (int s = table.first_line_skip_size; s < table.first_line_skip_size + static_cast<int>(table.line_skip_count);
         ++s) {
        ++tally.line_skips;
        if (face_line_skip(table, s) != font_at(s).line_skip())
            tally.differ("line skip at size " + std::to_string(s) + ": table " +
                         std::to_string(face_line_skip(table, s)) + ", SDL_ttf " +
                         std::to_string(font_at(s).line_skip()));
    }

    std::size_t prompts = 0;
    for (const TitlePrompts& title : every_fitted_prompt()) {
        const std::vector<int> sizes = PromptFitter::sizes_measured(title.constants);
        for (int size : {title.constants.font_size_small, title.constants.font_size_medium,
                         title.constants.font_size_large})
            if (face_line_skip(table, size) < 0) tally.differ(title.id + ": no line skip at size " + std::to_string(size));
        PromptFitter by_font(title.constants, [&](int size) -> const TextMeasure& { return compared_at(size); });
        PromptFitter by_table(title.constants, [&](int size) -> const TextMeasure& {
            static std::map<int, std::unique_ptr<FaceMeasure>> own;
            auto it = own.find(size);
            if (it == own.end()) it = own.emplace(size, std::make_unique<FaceMeasure>(table, size)).first;
            return *it->second;
        });
        for (const PromptInBox& p : title.prompts) {
            ++prompts;
            for (int size : sizes) {
                const TextMeasure& m = compared_at(size);
                m.measure(p.prompt);
                for (std::size_t at = p.prompt.find(' '); at != std::string::npos; at = p.prompt.find(' ', at + 1)) {
                    m.measure(p.prompt.substr(0, at));
                    m.measure(p.prompt.substr(at + 1));
                }
                for (const std::string& line : wrap_text(p.prompt, m, p.box.width)) m.measure(line);
            }
            const FittedPrompt want = by_font.fit(p.box, p.prompt);
            const FittedPrompt got = by_table.fit(p.box, p.prompt);
            ++tally.fits;
            if (got.size != want.size || got.text != want.text)
                tally.differ(title.id + ", \"" + p.prompt + "\": fitted at " + std::to_string(got.size) +
                             " by the table, " + std::to_string(want.size) + " by SDL_ttf");
        }
    }
    std::printf("%zu prompts, %ld widths, %ld line skips, %ld fits compared; %ld differ\n", prompts, tally.widths,
                tally.line_skips, tally.fits, tally.differences);
    return tally.differences == 0 ? 0 : 1;
}

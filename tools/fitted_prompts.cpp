/*
 * Plays every title's levels with no game around them and gathers the prompts, each with the box
 * the layout gives it. Each trial goes through keep, which drops a box and prompt already seen and
 * tells whether the pair was new; that answer decides when a title's rounds end. The shared
 * generator is seeded before the titles are made, so the draws start from the same state.
 */
#include "fitted_prompts.h"

#include <set>
#include <utility>

#include "engine/layout.h"
#include "engine/title_entry.h"
#include "engine/trial_deck.h"

namespace larnivo {

std::vector<TitlePrompts> every_fitted_prompt() {
    process_rng().seed(20261215);
    const TitleProgram program = title_program();
    std::vector<TitlePrompts> out;
    for (const TitleDescriptor& title : program.titles.titles) {
        TitleParts parts = title.make_parts();
        TitlePrompts these{title.id, parts.constants, {}};
        std::set<std::pair<std::string, std::string>> seen;  // (box, prompt)
        auto keep = [&](const Trial* trial) -> bool {
            if (!trial) return false;
            // The box is laid out for the trial's number of options, so one prompt asked with
            // different numbers of options can be kept more than once.
            const Rect box =
                layout_play(static_cast<int>(trial->options.size()), parts.constants, parts.settings).prompt;
            const std::string key = std::to_string(box.x) + "," + std::to_string(box.y) + "," +
                                    std::to_string(box.width) + "," + std::to_string(box.height);
            if (!seen.emplace(key, trial->prompt).second) return false;
            these.prompts.push_back(PromptInBox{box, trial->prompt});
            return true;
        };
        LevelSource& levels = *parts.levels;
        for (int quiet = 0, round = 0; quiet < 5 && round < 1000; ++round) {
            bool found = false;
            for (int level = 0;; ++level) {
                levels.start_level(level);
                do {
                    found = keep(levels.get_current_trial()) || found;
                } while (levels.next_trial());
                if (levels.is_last_level()) break;
            }
            quiet = found ? 0 : quiet + 1;
        }
        out.push_back(std::move(these));
    }
    return out;
}

}  // namespace larnivo

// The proverb title's content: the table of proverbs (proverbs.tsv, built
// into the program), the level plan, the building of one four-option
// question from a proverb, and the LevelManager that deals out the six
// questions of a level and keeps the place and the score.
#pragma once

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../../engine/title_contract.h"
#include "../../engine/trial_deck.h"
#include "constants.h"

namespace larnivo::proverb {

// The blank as the table writes it (once in every proverb), easy to type, and
// as the board shows it: the full-width question mark looks as wide as
// " ? " but is no white space, so a prompt broken into lines at white space
// (wrap_text, and the page's text) never splits the mark. Every face the
// program uses has the glyph; the page's cut face keeps it because it is
// written here as itself.
inline constexpr std::string_view BLANK_IN_TABLE = "( ? )";
inline constexpr std::string_view BLANK_SHOWN = "(？)";

// One row of the table. Nothing at run time checks meaning, so a wrong
// answer must never complete the saying too; the tests check what can be
// checked by machine (see tests/test_proverb_content.cpp).
struct ProverbItem {
    int line = 0;                              // the row's line in the table
    int level = 0;                             // 1-based level it belongs to
    std::string category;                      // the answer's kind: 동물, 몸, 음식 ...
    std::string proverb;                       // the saying with BLANK_IN_TABLE once
    std::string answer;                        // the word in the blank
    std::vector<std::string> same_category;    // wrong answers of the answer's kind
    std::vector<std::string> other_category;   // wrong answers of another kind
    std::vector<std::string> also_right;       // words of a common variant: never wrong answers
    std::string meaning;                       // what the saying means, for reviewers
};

// Reads a table in the form of proverbs.tsv. Throws std::runtime_error naming
// the line when a row's level is not 1 to TOTAL_LEVELS, its proverb does not
// hold the blank exactly once, its answer is empty, or the wrong answers its
// level draws from are fewer than OPTION_COUNT - 1. "-" is an empty list.
std::vector<ProverbItem> parse_proverbs(std::string_view text);

// The title's own table, read on first use.
const std::vector<ProverbItem>& proverb_items();

// Where a level's wrong answers come from.
enum class DistractorPool { OtherCategory, SameCategory };

struct LevelConfig {
    DistractorPool pool = DistractorPool::OtherCategory;
};

// The level plan, by 0-based level index: levels 1-6 (the best-known sayings)
// take wrong answers of another kind than the answer, the later ones wrong
// answers of the same kind.
LevelConfig get_level_config(int level_index);

// The wrong answers `item` offers from `pool`.
const std::vector<std::string>& distractors_from(const ProverbItem& item, DistractorPool pool);

// The items of the 0-based level `level_index`, in table order.
std::vector<const ProverbItem*> level_items(const std::vector<ProverbItem>& items, int level_index);

// The proverb as the board shows it.
std::string shown_prompt(const std::string& proverb);


// One question for `item`: the answer and OPTION_COUNT - 1 wrong answers
// drawn from the pool the level plan names, in random order. Draws from
// `rng` in this order: the wrong answers, then the order of the options.
Trial build_trial(const ProverbItem& item, const LevelConfig& config, std::mt19937_64& rng);

// Which `count` of a level's `pool_size` items a game asks, as positions in
// random order: first the items the previous game did not ask
// (`asked_before`), then, when those are too few, the ones it asked.
std::vector<std::size_t> choose_items(std::size_t pool_size, std::size_t count,
                                      const std::vector<std::size_t>& asked_before, std::mt19937_64& rng);

// The items the previous game asked in each level, kept for the life of the
// program so that the next game asks others where the level has them.
class AskedItems {
public:
    const std::vector<std::size_t>& last(int level_index) const;
    void remember(int level_index, std::vector<std::size_t> positions);

private:
    std::map<int, std::vector<std::size_t>> last_;
};

// The memory every LevelManager of the process shares unless given another:
// a game made afresh (another title chosen and this one chosen again) still
// avoids the questions of the game before.
AskedItems& process_asked_items();

class LevelManager : public TrialDeck {
public:
    // The title's table, the process-wide generator and memory.
    LevelManager();
    // Draws from `rng` and remembers in `asked`, which must outlive the
    // manager (tests pass their own).
    LevelManager(std::mt19937_64& rng, AskedItems& asked);
    // The same with another table (tests).
    LevelManager(std::mt19937_64& rng, AskedItems& asked, const std::vector<ProverbItem>& items);

    // The table rows the current level asks, in the order of trials().
    const std::vector<const ProverbItem*>& asked() const { return asked_items_; }

protected:
    std::vector<Trial> make_trials(int level_index) override;

private:
    std::mt19937_64& rng_;
    AskedItems& memory_;
    const std::vector<ProverbItem>& items_;
    std::vector<const ProverbItem*> asked_items_;
};

}  // namespace larnivo::proverb

// The titles one program offers, as the engine keeps them: each title's id,
// the name and line its card in the chooser shows, and how to make its parts
// (content, texts, constants, settings) for a game. The list and the texts
// all titles share (the chooser's heading, the menu's button to it) come
// from the program's list of titles (titles/titles.cpp); the engine names no
// title and no text of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "title_contract.h"

namespace larnivo {

// Texts as (key, text) pairs, in table order.
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// What a game of one title runs on.
struct TitleParts {
    TitleSettings settings;
    TitleConstants constants;
    std::unique_ptr<LevelSource> levels;
    std::unique_ptr<TextSource> texts;
};

struct TitleDescriptor {
    std::string id;    // "antonym": lower-case ASCII letters, digits and '_'
    std::string name;  // the chooser card's name ("반대말 찾기")
    std::string line;  // the chooser card's one line of what the title asks
    // The title's parts, with its own constants (screen size and type scale
    // chosen the title's way).
    std::function<TitleParts()> make_parts;
    // The title's texts alone, its settings alone, and its constants for a
    // screen of a given size, without the rest of its parts (nothing of the
    // desktop is asked): the session files' folder is found from the
    // settings, and the menu's texts are rendered from the texts and
    // constants ahead of need. Any may be empty.
    std::function<std::unique_ptr<TextSource>()> make_texts;
    std::function<TitleSettings()> make_settings;
    std::function<TitleConstants(int width, int height)> constants_for;
    // For the page's facts: the title's table of texts (TRANSLATIONS) and its
    // page texts, in table order.
    TextPairs texts;
    TextPairs page_texts;
    // The program's when this title is listed first: the banner printed at
    // start-up, the set of games as the browser page knows it, and the
    // frame rate.
    std::function<void()> print_banner;
    std::string page_bundle;
    int fps = 60;
};

struct TitleList {
    std::vector<TitleDescriptor> titles;  // in the order the player sees them
    // Texts every title's screens may show, looked up when the title's own
    // table lacks the key (the menu's button to the chooser, the chooser's
    // heading and hint).
    TextPairs shared_texts;

    // The position of the title with this id; -1 for none.
    int index_of(const std::string& id) const;
};

// Prints a title's start-up banner on standard output: a rule, the title's
// name and subtitle, a rule, and the platform it runs on.
void print_title_banner(const std::string& title, const std::string& subtitle);

// The text of `key` in `table`, or nothing.
const std::string* find_text(const TextPairs& table, const std::string& key);

// A title's texts with the list's shared texts behind them: a key the
// title's table lacks (its TextSource gives the key itself) is looked up in
// the shared texts. The title's TextSource can be replaced while the screens
// keep a reference to this one.
class TitleTexts : public TextSource {
public:
    TitleTexts(std::unique_ptr<TextSource> own, TextPairs shared = {});

    void replace(std::unique_ptr<TextSource> own) { own_ = std::move(own); }
    void set_shared(TextPairs shared) { shared_ = std::move(shared); }
    const TextSource& own() const { return *own_; }

    std::string get_text(const std::string& key) const override;
    std::string get_current_language() const override { return own_->get_current_language(); }
    std::string get_title() const override { return own_->get_title(); }
    std::string get_subtitle() const override { return own_->get_subtitle(); }
    std::string get_license_text() const override { return own_->get_license_text(); }

private:
    std::unique_ptr<TextSource> own_;
    TextPairs shared_;
};

// A title's questions behind a handle that stays while the title's
// LevelSource is replaced (the flow keeps a reference to this one).
class TitleLevels : public LevelSource {
public:
    explicit TitleLevels(std::unique_ptr<LevelSource> own) : own_(std::move(own)) {}

    void replace(std::unique_ptr<LevelSource> own) { own_ = std::move(own); }
    LevelSource& own() { return *own_; }
    const LevelSource& own() const { return *own_; }

    void start_level(int level_index) override { own_->start_level(level_index); }
    const Trial* get_current_trial() const override { return own_->get_current_trial(); }
    bool check_answer(int option_index) override { return own_->check_answer(option_index); }
    bool next_trial() override { return own_->next_trial(); }
    bool is_last_level() const override { return own_->is_last_level(); }
    void next_level() override { own_->next_level(); }
    LevelInfo get_level_info() const override { return own_->get_level_info(); }
    int current_level() const override { return own_->current_level(); }

private:
    std::unique_ptr<LevelSource> own_;
};

}  // namespace larnivo

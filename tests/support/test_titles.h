// A title of the tests' own making, listed after the program's first
// title, so that the chooser, the switch and each title's session file are
// tested with questions the tests know (two levels of two questions), its
// own session key and its own title lines; every other text is the
// antonym's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/title_entry.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/language.h"

namespace testing_support {

using namespace larnivo;

inline constexpr const char* kTestTitleId = "tests_title";
inline constexpr const char* kTestTitleKey = "larnivo_tests_title";
inline constexpr const char* kTestTitleName = "연습 게임";
inline constexpr const char* kTestTitleLine = "뜻이 같은 낱말을 골라 연습합니다.";
inline constexpr const char* kTestTitleHeading = "연습 게임";
inline constexpr const char* kTestTitleSubtitle = "낱말과 뜻이 비슷한 말을 골라 보세요.";

// Levels of fixed questions, the answer always first in the table and
// placed at `level + question` modulo the option count on screen.
class TestTitleLevels : public LevelSource {
public:
    struct Item {
        std::string prompt, answer;
        std::vector<std::string> others;
    };
    explicit TestTitleLevels(std::vector<std::vector<Item>> levels) : levels_(std::move(levels)) {}

    void start_level(int level_index) override {
        level_ = level_index;
        question_ = 0;
        score_ = 0;
        make_trial();
    }
    const Trial* get_current_trial() const override { return started_ ? &trial_ : nullptr; }
    bool check_answer(int option_index) override {
        const bool right = option_index == trial_.correct_index;
        if (right) ++score_;
        return right;
    }
    bool next_trial() override {
        if (question_ + 1 >= static_cast<int>(levels_[level_].size())) return false;
        ++question_;
        make_trial();
        return true;
    }
    bool is_last_level() const override { return level_ + 1 >= static_cast<int>(levels_.size()); }
    void next_level() override { ++level_; }
    LevelInfo get_level_info() const override {
        return LevelInfo{level_ + 1, question_ + 1, static_cast<int>(levels_[level_].size()), score_};
    }
    int current_level() const override { return level_; }

private:
    void make_trial() {
        const Item& item = levels_[level_][question_];
        trial_ = Trial{};
        trial_.prompt = item.prompt;
        trial_.answer = item.answer;
        trial_.options = item.others;
        const int at = (level_ + question_) % (static_cast<int>(item.others.size()) + 1);
        trial_.options.insert(trial_.options.begin() + at, item.answer);
        trial_.correct_index = at;
        started_ = true;
    }
    std::vector<std::vector<Item>> levels_;
    int level_ = 0, question_ = 0, score_ = 0;
    bool started_ = false;
    Trial trial_;
};

// The antonym's texts with this title's own name and subtitle.
class TestTitleTexts : public TextSource {
public:
    std::string get_text(const std::string& key) const override {
        if (key == "controls") return kTestTitleSubtitle;
        return antonym_.get_text(key);
    }
    std::string get_current_language() const override { return antonym_.get_current_language(); }
    std::string get_title() const override { return kTestTitleHeading; }
    std::string get_subtitle() const override { return kTestTitleSubtitle; }
    std::string get_license_text() const override { return "비슷한말 찾기 안내\n\n낱말과 뜻이 비슷한 말을 고르세요.\n"; }

private:
    LanguageManager antonym_;
};

inline std::unique_ptr<LevelSource> test_title_levels() {
    using Item = TestTitleLevels::Item;
    return std::make_unique<TestTitleLevels>(std::vector<std::vector<Item>>{
        {Item{"걱정", "근심", {"구름", "바다", "연필"}}, Item{"가끔", "때때로", {"항상", "어제", "멀리"}}},
        {Item{"모두", "전부", {"조금", "여기", "나중"}}, Item{"마을", "동네", {"하늘", "시계", "우산"}}},
    });
}

inline TitleDescriptor test_title(ScreenSize size = {1440, 900}) {
    TitleDescriptor d;
    d.id = kTestTitleId;
    d.name = kTestTitleName;
    d.line = kTestTitleLine;
    d.make_parts = [size] {
        TitleParts parts;
        parts.settings.caption = "Larnivo";
        parts.settings.session_name = kTestTitleKey;
        parts.settings.option_columns = 2;
        parts.constants = title_constants_for(size);
        parts.levels = test_title_levels();
        parts.texts = std::make_unique<TestTitleTexts>();
        return parts;
    };
    d.texts = {{"controls", kTestTitleSubtitle}};
    d.page_texts = {{"page_menu_title", kTestTitleHeading}};
    return d;
}

// The program's first title, then the tests' own, with the texts the
// program's titles share.
inline TitleList titles_with_test_title(ScreenSize size = {1440, 900}) {
    TitleList list = title_program().titles;
    list.titles.resize(1);
    list.titles.push_back(test_title(size));
    return list;
}

}  // namespace testing_support

#include "title_list.h"

#include <cstdio>

#include "platform.h"

namespace larnivo {

// Written with stdio: the program has no other use for iostreams, whose
// locale set-up would add some 100 kB of resident code.
void print_title_banner(const std::string& title, const std::string& subtitle) {
    const std::string rule(60, '=');
    const std::string banner =
        rule + '\n' + title + '\n' + subtitle + '\n' + rule + '\n' + "현재 플랫폼: " + get_platform() + '\n';
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
}

int TitleList::index_of(const std::string& id) const {
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i].id == id) return static_cast<int>(i);
    return -1;
}

const std::string* find_text(const TextPairs& table, const std::string& key) {
    for (const auto& [k, text] : table)
        if (k == key) return &text;
    return nullptr;
}

TitleTexts::TitleTexts(std::unique_ptr<TextSource> own, TextPairs shared)
    : own_(std::move(own)), shared_(std::move(shared)) {}

std::string TitleTexts::get_text(const std::string& key) const {
    std::string text = own_->get_text(key);
    if (text != key) return text;
    const std::string* shared = find_text(shared_, key);
    return shared ? *shared : text;
}

}  // namespace larnivo

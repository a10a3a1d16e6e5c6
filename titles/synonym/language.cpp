// Text lookup for the synonym title.
#include "language.h"

namespace larnivo::synonym {

std::string LanguageManager::get_text(const std::string& key) const {
    // A linear scan that compares characters, not pointers: "level" stops at the fifth entry and
    // returns "단계". Were a key listed twice, the earlier entry would win.
    for (const TextEntry& entry : TRANSLATIONS)
        if (key == entry.key) return entry.text;
    return key;
}

std::string LanguageManager::get_current_language() const { return "ko"; }

std::string LanguageManager::get_title() const { return GAME_TITLE; }

std::string LanguageManager::get_subtitle() const { return GAME_SUBTITLE; }

std::string LanguageManager::get_license_text() const { return LICENSE_TEXT; }

}  // namespace larnivo::synonym

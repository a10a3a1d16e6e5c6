// Lines at line feeds, and a text wrapped into lines no wider than a width.
#include "text_lines.h"

#include "utf8.h"

namespace larnivo {

namespace {

// Cuts at runs of white space: a word is stored only when it has bytes, so leading, trailing and
// repeated white space gives no empty words. A paragraph of nothing but white space returns an
// empty vector, which wrap_text handles apart.
std::vector<std::string> split_words(const std::string& paragraph) {
    std::vector<std::string> words;
    std::string current;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        // Ill-formed bytes are never white space and stay in their word as they are.
        const Utf8Step step = decode_utf8(paragraph, i);
        const std::size_t len = step.length;
        if (is_unicode_white_space(step.code_point)) {
            if (!current.empty()) words.push_back(std::move(current));
            // A moved-from string holds an unspecified value, so it must be cleared before the
            // next word is gathered.
            current.clear();
        } else {
            current.append(paragraph, i, len);
        }
        i += len;
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

}  // namespace

std::vector<std::string> split_at_line_feeds(const std::string& text, FinalLineFeed final_feed) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            // Here `start` is just past the last feed. For "a\n" both it and the size are 2, so
            // final_feed alone decides whether a closing "" is added.
            if (start < text.size() || final_feed == FinalLineFeed::StartsEmptyLine) lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

std::vector<std::string> wrap_text(const std::string& text, const TextMeasure& measure, int max_width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : split_at_line_feeds(text, FinalLineFeed::StartsEmptyLine)) {
        const std::vector<std::string> words = split_words(paragraph);
        // A blank paragraph keeps its place as an empty line; front() below also needs at least
        // one word.
        if (words.empty()) {
            lines.emplace_back();
            continue;
        }
        std::string line = words.front();
        for (std::size_t i = 1; i < words.size(); ++i) {
            // One space replaces whatever white space stood between the words. A first word is
            // never measured alone, so one wider than max_width gets its own line uncut.
            std::string candidate = line + " " + words[i];
            if (measure.measure(candidate) <= max_width) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line = words[i];
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace larnivo

// Writes, as one JSON object on standard output, the facts that the browser
// page shares with the game: the program's version, the session file's key, name, columns and line
// end, the language, the press-bounce time, the folder the game reads
// downloaded tables from, the screen size, the palette and
// every text the page shows (the game's table and the page's own). The build
// runs it and the site's packaging turns its output into the page's facts
// module and style sheet, so none of these is written by hand in the page.
//
// Usage: page_facts            (JSON on standard output)
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_flow.h"
#include "engine/title_entry.h"
#include "shared/content_table.h"
#include "shared/json_writer.h"
#include "shared/session_row.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/game.h"
#include "titles/antonym/language.h"
#include "titles/antonym/page_texts.h"

namespace {

using larnivo::json_quote;

std::string hex(const larnivo::Color& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

}  // namespace

int main() {
    using namespace larnivo;
    const TitleSettings settings = Game::title_settings();
    const LanguageManager language;

    std::string out = "{";
    auto member = [&out](const char* name, const std::string& json) {
        if (out.size() > 1) out += ",";
        out += "\n  ";
        out += json_quote(name);
        out += ": ";
        out += json;
    };
    member("version", json_quote(LARNIVO_VERSION));
    member("session_key", json_quote(settings.session_name));
    member("session_file", json_quote(session_file_name(settings.session_name)));
    std::string columns = "[";
    for (const std::string& c : session_columns()) {
        if (columns.size() > 1) columns += ", ";
        columns += json_quote(c);
    }
    member("csv_columns", columns + "]");
    std::string header = session_header();
    const std::string line_end = "\r\n";
    if (header.size() < line_end.size() || header.compare(header.size() - 2, 2, line_end) != 0) {
        std::fprintf(stderr, "page_facts: the session header does not end in CR LF\n");
        return 1;
    }
    member("csv_header", json_quote(header.substr(0, header.size() - 2)));
    member("csv_line_end", json_quote(line_end));
    member("language", json_quote(language.get_current_language()));
    member("bounce_ms", std::to_string(PRESS_BOUNCE_MS));
    member("tables_dir", json_quote(DOWNLOADED_TABLES_DIR));
    member("screen_width", std::to_string(screen_size().width));
    member("screen_height", std::to_string(screen_size().height));

    const std::pair<const char*, Color> palette[] = {
        {"white", COLORS.WHITE},           {"black", COLORS.BLACK},
        {"dark_gray", COLORS.DARK_GRAY},   {"light_gray", COLORS.LIGHT_GRAY},
        {"background", COLORS.BACKGROUND}, {"panel", COLORS.PANEL},
        {"panel_border", COLORS.PANEL_BORDER}, {"success", COLORS.SUCCESS},
        {"error", COLORS.ERROR},           {"accent", COLORS.ACCENT},
        {"header", COLORS.HEADER},         {"soft_blue", COLORS.SOFT_BLUE},
    };
    std::string colours = "{";
    for (const auto& [name, colour] : palette) {
        if (colours.size() > 1) colours += ", ";
        colours += json_quote(name) + ": " + json_quote(hex(colour));
    }
    member("palette", colours + "}");

    // One table of texts for the page: a key in both tables would leave the
    // page one of two texts, so it stops the build.
    std::set<std::string> keys;
    std::string texts = "{";
    auto add_texts = [&](const auto& table) {
        for (const TextEntry& e : table) {
            if (!keys.insert(e.key).second) return std::string(e.key);
            texts += keys.size() > 1 ? ",\n    " : "\n    ";
            texts += json_quote(e.key) + ": " + json_quote(e.text);
        }
        return std::string();
    };
    for (const std::string& twice : {add_texts(TRANSLATIONS), add_texts(PAGE_TEXTS)}) {
        if (!twice.empty()) {
            std::fprintf(stderr, "page_facts: the text key \"%s\" is in the tables twice\n", twice.c_str());
            return 1;
        }
    }
    member("texts", texts + "\n  }");
    member("game_title", json_quote(language.get_title()));
    member("game_subtitle", json_quote(language.get_subtitle()));

    // Every title of the program, in list order: its id, its card's name and
    // line, its session file, and its texts for the page: the title's table,
    // the texts all titles share, then its page texts; a key the title does
    // not give (a page text it has no reason to change) is the first
    // title's, so every title has the keys of "texts" above.
    const TitleProgram program = title_program();
    std::string titles = "[";
    for (const TitleDescriptor& title : program.titles.titles) {
        const TitleParts parts = title.make_parts();
        std::vector<std::pair<std::string, std::string>> merged;
        std::set<std::string> seen;
        auto add = [&](const std::string& key, const std::string& text) {
            if (seen.insert(key).second) merged.emplace_back(key, text);
        };
        for (const auto& [k, t] : title.texts) add(k, t);
        for (const auto& [k, t] : program.titles.shared_texts) add(k, t);
        for (const auto& [k, t] : title.page_texts) add(k, t);
        for (const TextEntry& e : TRANSLATIONS) add(e.key, e.text);
        for (const TextEntry& e : PAGE_TEXTS) add(e.key, e.text);
        std::string title_texts = "{";
        for (const auto& [k, t] : merged) {
            title_texts += title_texts.size() > 1 ? ",\n      " : "\n      ";
            title_texts += json_quote(k) + ": " + json_quote(t);
        }
        title_texts += "\n    }";
        titles += titles.size() > 1 ? ",\n    {" : "\n    {";
        titles += "\"id\": " + json_quote(title.id);
        titles += ", \"name\": " + json_quote(title.name);
        titles += ", \"line\": " + json_quote(title.line);
        titles += ", \"session_key\": " + json_quote(parts.settings.session_name);
        titles += ", \"session_file\": " + json_quote(session_file_name(parts.settings.session_name));
        titles += ", \"texts\": " + title_texts + "}";
    }
    member("titles", titles + "\n  ]");
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}

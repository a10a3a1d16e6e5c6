#include "title_entry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "../shared/device_settings.h"
#include "../shared/players.h"
#include "../shared/shared_session_logger.h"
#include "platform.h"

namespace larnivo {

namespace {

// The folder of the first title's session file: every title's file goes
// there, beside the antonym's.
std::string first_log_dir(const TitleList& titles, const EngineOptions& options) {
    std::string key;
    if (!titles.titles.empty()) {
        const TitleDescriptor& first = titles.titles.front();
        // Its settings alone when it can give them: its whole parts would
        // ask the desktop for its size.
        key = first.make_settings ? first.make_settings().session_name : first.make_parts().settings.session_name;
    }
    return SessionLogger(key, options.log_dir, options.fallback_log_dir).log_dir();
}

}  // namespace

std::string device_settings_path(const TitleList& titles, const EngineOptions& options) {
    const std::string dir = options.log_dir.empty() ? first_log_dir(titles, options) : options.log_dir;
    return (std::filesystem::u8path(dir) / DEVICE_SETTINGS_FILE).u8string();
}

std::unique_ptr<ChoiceGame> make_game_of_titles(const TitleList& titles, EngineOptions options) {
    if (titles.titles.empty()) throw std::runtime_error("the program lists no title");
    if (options.log_dir.empty()) options.log_dir = first_log_dir(titles, options);
    const std::filesystem::path settings_file = std::filesystem::u8path(device_settings_path(titles, options));
    const std::optional<std::string> remembered = DeviceSettings(settings_file).get("title");
    const int index = remembered ? std::max(0, titles.index_of(*remembered)) : 0;

    const LocalClock clock = options.clock ? options.clock : LocalClock(local_now);
    const TitleDescriptor& chosen = titles.titles[static_cast<std::size_t>(index)];
    if (options.render_first_menu_ahead && chosen.make_texts && chosen.constants_for) {
#if defined(__GLIBC__)
        // With glibc the window system starts first, while the program has
        // a single thread: once a second thread has existed, glibc locks the
        // stream on every character read, and the X start reads the input
        // method's tables a character at a time (some 10 ms more). A failure
        // is reported where the game opens its window.
        start_window_system();
#endif
        // Another thread renders the menu's texts at the sizes of the
        // largest window (the one chosen on any desktop of 1500 x 990 or
        // more) while the main thread makes the parts (elsewhere starting
        // the window system there) and opens the window. On a smaller
        // desktop the sizes differ and those Fonts are not used.
        const TitleTexts texts(chosen.make_texts(), titles.shared_texts);
        render_menu_ahead(texts, chosen.constants_for(1440, 900), titles.titles.size() > 1);
    }
    TitleParts parts = chosen.make_parts();
    auto game = std::make_unique<ChoiceGame>(parts.settings, parts.constants, std::move(parts.levels),
                                             std::move(parts.texts), std::move(options));
    game->set_titles(titles, index);
    // The choice goes to the settings file of whoever plays: the device's,
    // or a player's own in players/<id>/.
    ChoiceGame* const owner = game.get();
    game->set_title_memory([owner](const std::string& id) {
        const std::filesystem::path settings_file = owner->settings_file();
        std::error_code ec;
        std::filesystem::create_directories(settings_file.parent_path(), ec);
        // Read afresh: other choices (reading aloud) may have been written
        // since the start, and the file is replaced whole.
        DeviceSettings settings(settings_file);
        if (settings.get("title") == id) return;
        // The choice holds for this run either way; only the next start
        // would begin with the first title again.
        if (!settings.set("title", id))
            std::fprintf(stderr, "Larnivo: could not remember the chosen game in %s\n",
                         settings_file.u8string().c_str());
    });
    // Players on a shared device: the desktops keep their list beside the
    // session files; the browser's page keeps its own.
    if (game_keeps_players())
        game->set_roster(std::make_unique<PlayerRoster>(settings_file.parent_path(), clock));
    return game;
}

}  // namespace larnivo

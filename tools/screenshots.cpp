// Writes a PNG of every screen at both ends of the desktop screen sizes, so
// the game can be looked at without playing it.
// Usage: larnivo_screenshots OUTPUT_DIR
#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/read_aloud.h"
#include "engine/records_screen.h"
#include "engine/title_entry.h"
#include "shared/players.h"
#include "engine/scripted_play.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/game.h"
#include "titles/antonym/language.h"
#include "titles/proverb/game.h"
#include "titles/proverb/levels.h"

using namespace larnivo;

namespace {

bool save_png(SDL_Surface* surface, const std::string& path) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = out && png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, rgb->w, rgb->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < rgb->h; ++y)
            png_write_row(png, static_cast<png_bytep>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (out) ok = (std::fclose(out) == 0) && ok;
    SDL_FreeSurface(rgb);
    return ok;
}

void key(Game& g, InputKind kind, SDL_Keycode code = 0) {
    Input in{kind};
    in.key = code;
    g.handle_input(in);
}

// The play screen asking the proverb with the longest prompt, so that its
// fit on the board can be seen at each size: the first generator seed whose
// draw of that proverb's level asks it, then the questions before it
// answered.
bool save_longest_proverb(const std::filesystem::path& dir, ScreenSize size, const std::filesystem::path& logs) {
    // Characters, not bytes: a space is one byte, a syllable three.
    const auto characters = [](const std::string& text) {
        std::size_t n = 0;
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n;
    };
    const std::vector<proverb::ProverbItem>& items = proverb::proverb_items();
    const proverb::ProverbItem* longest = &items.front();
    for (const proverb::ProverbItem& item : items) {
        if (characters(proverb::shown_prompt(item.proverb)) > characters(proverb::shown_prompt(longest->proverb)))
            longest = &item;
    }
    const std::string prompt = proverb::shown_prompt(longest->proverb);
    const int level = longest->level - 1;
    for (std::uint64_t seed = 0; seed < 10000; ++seed) {
        std::mt19937_64 probe_rng(seed);
        proverb::AskedItems probe_asked;
        proverb::LevelManager probe(probe_rng, probe_asked);
        probe.start_level(level);
        int position = -1;
        for (std::size_t i = 0; i < probe.trials().size(); ++i)
            if (probe.trials()[i].prompt == prompt) position = static_cast<int>(i);
        if (position < 0) continue;

        static std::mt19937_64 rng;
        static proverb::AskedItems asked;
        rng.seed(seed);
        asked = proverb::AskedItems{};
        EngineOptions options;
        options.open_window = false;
        options.log_dir = logs.string();
        options.ms_clock = scripted_play::patient_clock();
        proverb::Game game(title_constants_for(size), options, std::make_unique<proverb::LevelManager>(rng, asked));
        game.start_level(level);
        for (int i = 0; i < position; ++i) {
            scripted_play::answer(game, true);
            scripted_play::finish_pause(game);
        }
        game.draw();
        const auto path = dir / ("proverb-longest-" + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + ".png");
        if (!save_png(game.screen(), path.string())) {
            std::cerr << "could not write " << path.string() << '\n';
            return false;
        }
        std::cout << path.string() << "  (" << prompt << ")\n";
        return true;
    }
    std::cerr << "no draw of level " << longest->level << " asks " << prompt << '\n';
    return false;
}

}  // namespace

// A voice that says nothing, with or without Korean: the menu's
// reading-aloud switch in each of its states, whatever this machine has.
class SilentVoice : public SpeechOut {
public:
    bool korean = true;
    bool available() override { return korean; }
    void say(const std::vector<std::string>&) override {}
    void stop() override {}
};
std::shared_ptr<SilentVoice> voice_for_shots = std::make_shared<SilentVoice>();

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: larnivo_screenshots OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto logs = std::filesystem::temp_directory_path() / "larnivo-screenshot-logs";

    struct Shot {
        std::string name;
        std::function<void(Game&)> setup;
    };
    const std::vector<Shot> shots = {
        {"menu", [](Game&) {}},
        {"menu-reading-on", [](Game& g) {
             voice_for_shots->korean = true;
             key(g, InputKind::SpeechKey);
         }},
        {"menu-no-korean-voice", [](Game& g) {
             voice_for_shots->korean = false;
             key(g, InputKind::SpeechKey);
         }},
        {"play", [](Game& g) { g.start_level(0); }},
        {"feedback-right", [](Game& g) { g.start_level(0); scripted_play::answer(g, true); g.update(); }},
        {"feedback-wrong", [](Game& g) { g.start_level(0); scripted_play::answer(g, false); g.update(); }},
        {"play-reverse", [](Game& g) {
             g.start_level(18);
             key(g, InputKind::Arrow, SDLK_RIGHT);
             key(g, InputKind::Arrow, SDLK_DOWN);
         }},
        {"level-complete", [](Game& g) {
             g.start_level(0);
             scripted_play::play_level(g, 1);
         }},
        {"game-complete", [](Game& g) { scripted_play::play_game(g, 16); }},
        {"guide-0", [](Game& g) { key(g, InputKind::GuideKey); }},
        {"guide-5", [](Game& g) {
             key(g, InputKind::GuideKey);
             Input scroll{InputKind::ScrollLines};
             scroll.amount = 5;
             g.handle_input(scroll);
         }},
    };
    // The menu's button to the chooser and the chooser itself, when the
    // program lists more than one title.
    std::vector<Shot> all = shots;
    const TitleList titles = title_program().titles;
    if (titles.titles.size() > 1) {
        all.push_back({"menu-titles", [titles](Game& g) { g.set_titles(titles, 0); }});
        all.push_back({"titles", [titles](Game& g) {
                           g.set_titles(titles, 0);
                           key(g, InputKind::TitlesKey);
                       }});
    }
    // Every screen of every other title, named by its id: the same shots
    // after the title is chosen.
    for (std::size_t t = 1; t < titles.titles.size(); ++t) {
        for (const Shot& shot : shots) {
            all.push_back({titles.titles[t].id + "-" + shot.name, [titles, t, setup = shot.setup](Game& g) {
                               // Chosen as a player chooses it: the title's
                               // levels, texts and session file come with it.
                               g.set_titles(titles, 0);
                               Input choice{InputKind::PageTitle};
                               choice.title = titles.titles[t].id;
                               g.handle_input(choice);
                               setup(g);
                           }});
        }
    }
    int failures = 0;
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
        failures += save_longest_proverb(dir, size, logs) ? 0 : 1;
        for (const auto& shot : all) {
            EngineOptions options;
            options.open_window = false;
            options.log_dir = logs.string();
            options.ms_clock = scripted_play::patient_clock();
            options.speech = voice_for_shots;
            Game game(title_constants_for(size), options);
            shot.setup(game);
            game.draw();
            const auto path =
                dir / (shot.name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
            if (save_png(game.screen(), path.string())) {
                std::cout << path.string() << '\n';
            } else {
                std::cerr << "could not write " << path.string() << '\n';
                ++failures;
            }
        }
    }
    // Players on a shared device: the picker with two players (one page),
    // with thirty (its first and its last page), and the menu greeting the
    // one chosen; at the desktop's two sizes and a tall tablet's.
    struct PlayersShot {
        std::string name;
        int players;
        std::function<void(Game&)> setup;
    };
    const std::vector<PlayersShot> player_shots = {
        {"players", 2, [](Game&) {}},
        {"players-30", 30, [](Game&) {}},
        {"players-30-last", 30, [](Game& g) {
             Input down{InputKind::ScrollLines};
             down.amount = 8;
             for (int i = 0; i < 5; ++i) g.handle_input(down);
         }},
        {"menu-greeting", 2, [](Game& g) { key(g, InputKind::KeyPress); }},
    };
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}, ScreenSize{820, 1180}}) {
        for (const PlayersShot& shot : player_shots) {
            const auto folder = logs / "players-shot";
            std::filesystem::remove_all(folder, ec);
            EngineOptions options;
            options.open_window = false;
            options.log_dir = folder.string();
            options.ms_clock = scripted_play::patient_clock();
            options.speech = voice_for_shots;
            Game game(title_constants_for(size), options);
            game.set_titles(titles, 0);
            auto roster = std::make_unique<PlayerRoster>(folder);
            const char* names[] = {"김영희", "박철수", "이순자", "최민호", "정미경", "강대호"};
            for (int i = 0; i < shot.players; ++i) {
                const std::string name =
                    shot.players <= 6 ? names[i] : std::string(names[i % 6]) + std::to_string(i / 6 + 1);
                roster->add(name, "손님");
            }
            game.set_roster(std::move(roster));
            shot.setup(game);
            game.draw();
            const auto path =
                dir / (shot.name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
            if (save_png(game.screen(), path.string())) {
                std::cout << path.string() << '\n';
            } else {
                std::cerr << "could not write " << path.string() << '\n';
                ++failures;
            }
        }
    }
    // The records screen: a month of play with some games stopped early, and
    // the screen before any game.
    std::vector<SessionRecord> month;
    for (int i = 0; i < 34; ++i) {
        SessionRecord r;
        r.game = "mirdal_59_antonym";
        r.status = i % 6 == 2 ? "stopped" : "completed";
        parse_local_time("2025-02-20T09:30:00", r.started_at);
        r.started_at += static_cast<LocalMicros>(i - i / 5) * 86400 * 1000000LL + i * 3600 * 1000000LL;
        r.duration_seconds = r.status == "stopped" ? 60 + 20 * i : 700;
        r.ended_at = r.started_at + r.duration_seconds * 1000000LL;
        r.correct = r.status == "stopped" ? i % 7 : 70 + i;
        r.wrong = r.status == "stopped" ? i % 4 : 50 - i;
        r.score = r.correct;
        month.push_back(r);
    }
    LocalMicros now = 0;
    parse_local_time("2025-03-21T18:00:00", now);
    const LanguageManager lang;
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGB888);
        const RecordsScreen screen(lang, title_constants_for(size));
        for (int few : {0, 1, 2}) {
            SessionFileContents contents;
            if (few == 1) contents.rows.assign(month.end() - 5, month.end());
            if (few == 2) contents.rows = month;
            screen.draw(surface, build_records_model(contents, now));
            const char* names[] = {"records-empty", "records-few", "records"};
            const auto path = dir / (std::string(names[few]) + "-" + std::to_string(size.width) + "x" +
                                     std::to_string(size.height) + ".png");
            if (save_png(surface, path.string())) {
                std::cout << path.string() << '\n';
            } else {
                std::cerr << "could not write " << path.string() << '\n';
                ++failures;
            }
        }
        SDL_FreeSurface(surface);
    }
    std::filesystem::remove_all(logs, ec);
    return failures == 0 ? 0 : 1;
}

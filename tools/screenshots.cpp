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

#include "engine/records_screen.h"
#include "engine/title_entry.h"
#include "engine/scripted_play.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/game.h"
#include "titles/antonym/language.h"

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

}  // namespace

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
    int failures = 0;
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
        for (const auto& shot : all) {
            EngineOptions options;
            options.open_window = false;
            options.log_dir = logs.string();
            options.ms_clock = scripted_play::patient_clock();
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

// Writes a PNG of every screen at both ends of the desktop screen sizes, so
// the game can be looked at without playing it.
// Usage: larnivo_screenshots OUTPUT_DIR
#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/admin_draw.h"
#include "engine/admin_screen.h"
#include "engine/read_aloud.h"
#include "engine/records_screen.h"
#include "engine/title_entry.h"
#include "engine/title_list.h"
#include "shared/players.h"
#include "engine/scripted_play.h"
#include "shared/code_hash.h"
#include "shared/session_row.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/game.h"
#include "titles/antonym/language.h"
#include "titles/proverb/game.h"
#include "titles/proverb/levels.h"

using namespace larnivo;

namespace {

// Converts the surface to plain RGB and writes it with libpng. A failure in the conversion, the
// open, libpng or the close makes it return false, and whatever was obtained before the failure is
// released on the way out. A file that fails partway stays on disk as it is.
bool save_png(SDL_Surface* surface, const std::string& path) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    // With no error handlers given, libpng reports an error by jumping to the setjmp below. The
    // three results are tested together before that, because png_jmpbuf needs a png that exists.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = out && png && info;
    // setjmp returns 0 the first time. An error in a libpng call inside the block comes back here
    // with another value, so the else branch runs, ok turns false and the release below still
    // happens.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, rgb->w, rgb->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are found by pitch because SDL may pad them: a row 1100 pixels wide holds 3300
        // bytes of colour, but the next one begins pitch bytes on.
        for (int y = 0; y < rgb->h; ++y)
            png_write_row(png, static_cast<png_bytep>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    // fclose stands first so that the file is closed even when ok is already false. Its result
    // counts, since buffered bytes may reach the disk only then and a full disk may show itself
    // here.
    if (out) ok = (std::fclose(out) == 0) && ok;
    SDL_FreeSurface(rgb);
    return ok;
}

// Sends one input as the game would get it from its event loop; code stays 0 for the kinds that
// need no key.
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
        // Every byte of UTF-8 text except the continuation bytes (10xxxxxx) starts a character, so
        // "가 나" counts 3 although it takes 7 bytes.
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n;
    };
    const std::vector<proverb::ProverbItem>& items = proverb::proverb_items();
    // The list must not be empty. Lengths are compared as shown_prompt gives them, since that is
    // the text drawn, and the strict comparison keeps the first of equally long prompts.
    const proverb::ProverbItem* longest = &items.front();
    for (const proverb::ProverbItem& item : items) {
        if (characters(proverb::shown_prompt(item.proverb)) > characters(proverb::shown_prompt(longest->proverb)))
            longest = &item;
    }
    const std::string prompt = proverb::shown_prompt(longest->proverb);
    // The items number their levels from 1, start_level from 0.
    const int level = longest->level - 1;
    for (std::uint64_t seed = 0; seed < 10000; ++seed) {
        // The probe draws the level without a game, so a seed that does not ask the prompt costs
        // no screen. It begins with nothing asked; the real game below must begin in the same
        // state to draw the same questions.
        std::mt19937_64 probe_rng(seed);
        proverb::AskedItems probe_asked;
        proverb::LevelManager probe(probe_rng, probe_asked);
        probe.start_level(level);
        // Stays -1 when this draw leaves the prompt out. Should the prompt stand in it twice, the
        // later place is taken.
        int position = -1;
        for (std::size_t i = 0; i < probe.trials().size(); ++i)
            if (probe.trials()[i].prompt == prompt) position = static_cast<int>(i);
        if (position < 0) continue;

        // The level manager is built on these two, so they are static and outlive the game. They
        // also last from one call to the next, one call for each screen size, and must therefore
        // be reseeded and emptied here before the manager is made.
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
        // Each answer needs its pause finished before the next question comes. With position 3,
        // three questions are answered and the fourth, the longest, is left on the screen.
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

// The care worker's screens, over a folder of players of their own: the
// list with a player chosen, a name half typed with a syllable composed,
// the question before a removal, the code asked, everyone's records with
// thirty players, and one player's chart.
int save_admin_shots(const std::filesystem::path& dir, ScreenSize size, const std::filesystem::path& folder) {
    // Players left in the folder by a run that stopped early would join the ones added below, so
    // it is emptied first. A folder that is not there is no error.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // A fixed time, given to the roster and to the screen alike, so the dates in the pictures do
    // not depend on the day they are made.
    const LocalMicros now = local_micros(2026, 12, 16, 18, 0, 0);
    const LocalClock clock = [now] { return now; };
    PlayerRoster roster(folder, clock);
    const char* const family[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"};
    const char* const given[] = {"영희", "철수", "순자", "말순", "정호"};
    // Thirty different names from ten family and five given names. From the eleventh on, a number
    // is added: i = 12 gives 박, then given[(1 + 12) % 5], which is 말순, then 2, so 박말순2.
    for (int i = 0; i < 30; ++i)
        roster.add(std::string(family[i % 10]) + given[(i / 10 + i) % 5] + (i >= 10 ? std::to_string(i / 10 + 1) : ""),
                   "손님");
    roster.add("황보 가나다라마바사", "손님");  // a long name, the longest allowed
    std::vector<PlayerRows> rows;
    int n = 0;
    for (const Player& p : roster.players()) {
        PlayerRows r{p.id, p.name, {}};
        // Between 0 and 12 games, so that the list has players with none as well as full ones: the
        // first player gets 0, the second 7, the third 14 % 13 = 1.
        const int games = (n * 7) % 13;
        for (int g = 0; g < games; ++g) {
            SessionRecord s;
            s.game = "mirdal_59_antonym";
            s.status = (g + n) % 9 == 4 ? "stopped" : "completed";
            // Oldest game first, one, two or three days apart according to n % 3. The second
            // player (n = 1) has 7 games two days apart, from 14 days before now to 2 days before
            // it.
            s.started_at = now - static_cast<LocalMicros>(games - g) * (n % 3 + 1) * 86400 * kMicrosPerSecond;
            s.duration_seconds = 240 + 60 * (g % 5);
            s.ended_at = s.started_at + s.duration_seconds * kMicrosPerSecond;
            // A completed game has 120 answers in all, 50 to 119 of them right, so wrong never
            // falls below 1. A stopped game counts none.
            s.correct = s.status == "stopped" ? 0 : 50 + (g * 11 + n * 5) % 70;
            s.wrong = s.status == "stopped" ? 0 : 120 - s.correct;
            s.score = s.correct;
            r.rows.push_back(s);
        }
        rows.push_back(r);
        ++n;
    }
    // The guest has rows but no place in the roster, hence the empty id. These games run from the
    // newest, two days before now, to the oldest, four days before, with 90, 80 and 70 right.
    PlayerRows guest{"", "손님", {}};
    for (int g = 0; g < 3; ++g) {
        SessionRecord s;
        s.game = "mirdal_59_antonym";
        s.status = "completed";
        s.started_at = now - (g + 2) * 86400 * kMicrosPerSecond;
        s.duration_seconds = 600;
        s.ended_at = s.started_at + 600 * kMicrosPerSecond;
        s.correct = 90 - g * 10;
        s.wrong = 30 + g * 10;
        s.score = s.correct;
        guest.rows.push_back(s);
    }
    rows.push_back(guest);
    // The stored code's hash, kept in memory instead of a file. The context's two functions and
    // the shots all refer to this one variable, so a shot that assigns it sets what the screen
    // loads next; no value means no code.
    std::optional<std::string> code;

    TitleTexts texts(std::make_unique<LanguageManager>(), title_program().titles.shared_texts);
    const TitleConstants constants = title_constants_for(size);
    const TitleList titles = title_program().titles;
    AdminContext context;
    context.roster = &roster;
    context.load_code_hash = [&code] { return code; };
    context.save_code_hash = [&code](const std::string& h) {
        code = h.empty() ? std::nullopt : std::optional<std::string>(h);
        return true;
    };
    // Ids and names are filled side by side: the same index in both lists is the same title.
    for (const TitleDescriptor& t : titles.titles) {
        context.title_ids.push_back(t.id);
        context.title_names.push_back(t.name);
    }
    // The prepared rows are returned whatever is asked for. A player added or a file written by a
    // shot therefore does not change the records screens.
    context.load_rows = [&rows](const std::string&) { return rows; };
    // Only gives back a path and writes nothing, which is enough for the screen to report an
    // export.
    context.export_all = [] { return std::optional<std::string>("/home/센터/session_logs/larnivo_all_records_2026-12-16.csv"); };
    context.clock = clock;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGB888);
    UIRenderer ui(surface, texts, constants);
    const auto input = [](AdminScreen& a, InputKind kind, const std::string& text = {}, SDL_Keycode key = 0) {
        Input in{kind};
        in.text = text;
        in.key = key;
        a.handle(in);
    };
    // Finds the target by its id in the current view and presses its centre, so the shots hold no
    // coordinates and work at each size. An id that is not in the view at that moment does
    // nothing, which makes the order of presses matter.
    const auto press = [](AdminScreen& a, const std::string& id) {
        for (const AdminTarget& t : a.view().targets) {
            if (t.id != id) continue;
            Input in{InputKind::PointerPress};
            in.x = t.rect.centerx();
            in.y = t.rect.centery();
            a.handle(in);
            return;
        }
    };
    // Taken once, before the shots, so that a player added by one of them cannot change which
    // player is meant.
    const std::string first = "player:" + roster.players()[2].id;
    struct Shot {
        std::string name;
        std::function<void(AdminScreen&)> setup;
    };
    const std::vector<Shot> shots = {
        {"admin-main", [&](AdminScreen& a) {
             // All shots work on the same roster, so the player typed in here is still there for
             // the shots that follow.
             press(a, "add");
             input(a, InputKind::TextInput, "한순이");
             input(a, InputKind::KeyPress, {}, SDLK_RETURN);
             press(a, first);
         }},
        {"admin-name-entry", [&](AdminScreen& a) {
             press(a, "add");
             input(a, InputKind::TextInput, "박철");
             // TextEditing carries the syllable still being composed by the input method, while
             // the TextInput before it is finished text.
             input(a, InputKind::TextEditing, "수");
         }},
        {"admin-name-refused", [&](AdminScreen& a) {
             // The name typed is the guest's own, the one passed as the second argument to each
             // roster.add above.
             press(a, "add");
             input(a, InputKind::TextInput, "손님");
             input(a, InputKind::KeyPress, {}, SDLK_RETURN);
         }},
        {"admin-confirm-remove", [&](AdminScreen& a) {
             // Twelve games of the chosen player in her own file.
             const Player& p = roster.players()[2];
             std::filesystem::create_directories(roster.folder_of(p.id));
             std::string body = session_header();
             for (int g = 0; g < 12; ++g) {
                 SessionRow row;
                 row.game = "mirdal_59_antonym";
                 row.status = "completed";
                 // Twelve games fall on the days 01 to 09 and then 01 to 03 again; g % 9 keeps the
                 // day to one digit, as the leading 0 in the text requires.
                 row.started_at = "2026-12-0" + std::to_string(1 + g % 9) + "T10:00:00";
                 row.ended_at = "2026-12-0" + std::to_string(1 + g % 9) + "T10:10:00";
                 row.duration_seconds = 600;
                 row.language = "ko";
                 row.correct_actions = 100;
                 row.wrong_actions = 20;
                 row.score = 100;
                 body += session_record(row);
             }
             // Binary mode keeps the records' line ends as they were built. The stream is a
             // temporary that closes at the end of this statement, so the file is complete before
             // the removal is asked for below. The folder has to be made first, because opening a
             // file does not make it.
             std::ofstream(roster.folder_of(p.id) / session_file_name("mirdal_59_antonym"), std::ios::binary) << body;
             press(a, first);
             press(a, "remove");
         }},
        {"admin-code-set", [&](AdminScreen& a) {
             code = hash_code("1234");
             press(a, "code");
             input(a, InputKind::TextInput, "7");
         }},
        {"admin-code-ask", [&](AdminScreen& a) {
             // The code is set after the loop below has already opened the screen without one, so
             // the screen is opened again. The first entry, 5555, is not the code; the second
             // stops after two digits.
             code = hash_code("1234");
             a.open();
             input(a, InputKind::TextInput, "5555");
             input(a, InputKind::TextInput, "12");
         }},
        {"admin-overview", [&](AdminScreen& a) { press(a, "overview"); }},
        {"admin-overview-exported", [&](AdminScreen& a) {
             press(a, "overview");
             press(a, "next");
             press(a, "export");
         }},
        {"admin-player-chart", [&](AdminScreen& a) {
             press(a, "overview");
             // Two steps down the list, then Return opens the player reached.
             Input down{InputKind::Arrow};
             down.key = SDLK_DOWN;
             a.handle(down);
             a.handle(down);
             input(a, InputKind::KeyPress, {}, SDLK_RETURN);
         }},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        // Each shot starts with no code and a new screen, opened before its setup runs; only the
        // roster and its folder carry over from the shot before.
        code.reset();
        AdminScreen admin(context, constants, texts);
        admin.open();
        shot.setup(admin);
        draw_admin(ui, admin.view());
        const auto path = dir / (shot.name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
        if (save_png(surface, path.string())) {
            std::cout << path.string() << '\n';
        } else {
            std::cerr << "could not write " << path.string() << '\n';
            ++failures;
        }
    }
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(folder, ec);
    return failures;
}

}  // namespace

// A voice that says nothing, with or without Korean: the menu's
// reading-aloud switch in each of its states, whatever this machine has.
class SilentVoice : public SpeechOut {
public:
    // What available() answers; the shots set it before they press the speech key.
    bool korean = true;
    bool available() override { return korean; }
    void say(const std::vector<std::string>&) override {}
    void stop() override {}
};
// One voice is shared by all the games of this program, so korean keeps its value from shot to
// shot. A shot that depends on it must set it itself, as the two menu shots do.
std::shared_ptr<SilentVoice> voice_for_shots = std::make_shared<SilentVoice>();

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: larnivo_screenshots OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The games and rosters write here, away from any real session files; the folder is removed at
    // the end of main.
    const auto logs = std::filesystem::temp_directory_path() / "larnivo-screenshot-logs";

    struct Shot {
        std::string name;
        std::function<void(Game&)> setup;
    };
    // Each setup is run on a newly made game that has not been drawn yet, and brings it to the
    // screen the name tells. The list is used again below for the other titles, so a setup must
    // not count on which title is playing.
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
    // The chooser's shots go only into all. The loop over the other titles goes through shots, so
    // the chooser is not drawn again for each of them.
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
            // The function runs long after these loops have ended, so it holds copies of the
            // titles, the index and the setup. The title has to be chosen before the setup, which
            // would otherwise start a level of the first title.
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
            // A game for each picture, with no window: it draws to its own surface, which screen()
            // hands to save_png. A picture that fails is counted and the rest are still made.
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
             // Five scrolls of 8 ask for 40 lines in all, more than the thirty players.
             Input down{InputKind::ScrollLines};
             down.amount = 8;
             for (int i = 0; i < 5; ++i) g.handle_input(down);
         }},
        {"menu-greeting", 2, [](Game& g) { key(g, InputKind::KeyPress); }},
    };
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}, ScreenSize{820, 1180}}) {
        for (const PlayersShot& shot : player_shots) {
            const auto folder = logs / "players-shot";
            // The shots share one folder and the roster is kept in it, so without this the thirty
            // players of one shot would turn up among the two of the next.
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
                // Up to six players have the plain names. Beyond that the names repeat with a
                // number: for thirty, i = 0 gives 김영희1, i = 7 gives 박철수2 and i = 29 gives 강대호5.
                // The first branch must not see more than six, the length of names.
                const std::string name =
                    shot.players <= 6 ? names[i] : std::string(names[i % 6]) + std::to_string(i / 6 + 1);
                roster->add(name, "손님");
            }
            // The roster is filled before it is handed over, because the game owns it from here
            // on. The setup comes after, so that its inputs meet the picker.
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
        // Each game is an hour later in the day than the one before, and every fifth adds no day,
        // which puts two games on one date: i = 4 starts on 24 February at 13:30, i = 5 the same
        // day at 14:30. The last, i = 33, starts on 20 March at 18:30, before the time set as now
        // below.
        r.started_at += static_cast<LocalMicros>(i - i / 5) * 86400 * 1000000LL + i * 3600 * 1000000LL;
        r.duration_seconds = r.status == "stopped" ? 60 + 20 * i : 700;
        r.ended_at = r.started_at + r.duration_seconds * 1000000LL;
        // Completed games have 120 answers, from 70 right and 50 wrong at i = 0 to 103 and 17 at i
        // = 33, so the month shows a steady rise. Stopped games have only a few: i = 32 has 4
        // right and none wrong.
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
            // The last five games include a stopped one, i = 32. For few = 0 the contents stay
            // empty, which gives the screen before any game.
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
    // The care worker's screens at both desktop sizes and a tablet's.
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}, ScreenSize{820, 1180}})
        failures += save_admin_shots(dir, size, logs / "admin");
    std::filesystem::remove_all(logs, ec);
    // Failed pictures have each been named on standard error; one is enough for exit code 1.
    return failures == 0 ? 0 : 1;
}

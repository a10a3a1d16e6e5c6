// What differs between the builds. Each build compiles its own platform
// files, chosen by CMakeLists.txt:
//   platform_posix.cpp    the desktop program on Linux and macOS
//   platform_windows.cpp  the desktop program on Windows
//   platform_desktop.cpp  what both desktop programs do alike
//   platform_web.cpp      the browser build
// Everything else in the project is the same on every build and asks these
// functions instead of testing the platform itself.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pointer.h"

namespace larnivo {

class ChoiceGame;
class TextMeasure;
class TextSource;
class UIRenderer;
struct TitleConstants;

// "linux", "darwin", "win32" or "emscripten".
std::string platform_identifier();

inline bool is_windows() { return platform_identifier().rfind("win", 0) == 0; }
inline bool is_macos() { return platform_identifier().rfind("darwin", 0) == 0; }
inline bool is_linux() { return platform_identifier().rfind("linux", 0) == 0; }
// The banner's platform line: "Windows", "macOS", "Linux" or the identifier.
inline std::string get_platform() {
    if (is_windows()) return "Windows";
    if (is_macos()) return "macOS";
    if (is_linux()) return "Linux";
    return platform_identifier();
}

// Before SDL starts: Windows declares DPI awareness; the Linux desktop sets
// SDL_AUDIODRIVER when it is unset.
void setup_media_environment();
// Before SDL's video starts: on a Linux desktop with no Wayland session to
// reach, keeps SDL from probing Wayland, whose client library prints its own
// complaint on standard error.
void skip_unreachable_video_drivers();

// The desktops: starts SDL's video and events unless they run already; false
// when they cannot start.
bool start_window_system();
// The desktop's size in pixels, when the build has a desktop and it can be
// read (starting SDL's video if needed).
std::optional<std::pair<int, int>> desktop_size();
// SDL window flags: resizable on the desktops, fixed in the page.
Uint32 window_flags();
// Frames the answer message stays, for the title's wish: the page's frames
// come from the display's refresh, so the browser holds it to one second.
int feedback_frames(int wanted, int fps);

// The page's description of the canvas and of the press being handled;
// absent outside the browser build.
std::optional<CanvasMetrics> page_canvas_metrics();

// Attaches the browser page to the game (its recording renderer, page
// actions and state payload); `bundle` names the title's set of games as the
// page knows it. Nothing outside the browser build.
void attach_page(ChoiceGame& game, const std::string& bundle);

// The renderer that draws every screen with its texts, in the game's own
// fonts: the desktops'. In the browser the page draws every text and the
// page's overlay renders the canvas, so the game opens no font and has none
// (nullptr).
std::unique_ptr<UIRenderer> make_ui_renderer(SDL_Surface* screen, const TextSource& texts,
                                             const TitleConstants& constants);

// What the page's overlay measures the board's prompt with, by pixel size:
// in the browser the table of the page's face made at build time
// (shared/face_metrics.h), whose widths are SDL_ttf's on that face; on the
// desktops, where the overlay runs in the tests, the game's own fonts. Each
// measure lives as long as the game.
std::function<const TextMeasure&(int size)> page_text_measures(ChoiceGame& game);
// The menu's texts, as a title with `texts` and `constants` shows them,
// rendered ahead of need on a thread of their own while the window opens
// (prepare_ui_fonts_ahead); in the browser, where the page draws every
// text, nothing.
void render_menu_ahead(const TextSource& texts, const TitleConstants& constants, bool title_button);

// The game's own switch for reading aloud (the menu's button and S, the
// choice remembered in the device's settings file): the desktops. In the
// browser the page owns the switch and its memory, and sends speech:on/off.
bool game_owns_speech_switch();

// Players on a shared device kept by the game (players.csv beside the
// session files, the picker and the care worker's screen): the desktops. The
// browser's page keeps players of its own.
bool game_keeps_players();

// A start-up failure, told where a person sees it: standard error, and on
// Windows (which shows no console) a message box as well.
void report_startup_failure(const std::string& message);

// The UI font family installed with the system ("notosanscjkkr",
// "malgungothic", "applegothic"), and the regular face of an installed
// family from the system's catalogue, looked up once per family.
std::string system_font_family();
struct FaceLocation {
    std::string path;
    long index = 0;  // face index inside a collection (.ttc)
};
std::optional<FaceLocation> find_system_face(const std::string& folded_family);

// The one separator between folders in this platform's paths.
char path_separator();

}  // namespace larnivo

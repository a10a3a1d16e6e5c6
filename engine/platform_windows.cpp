// The desktop program on Windows.
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_lookup.h"
#include "platform.h"

std::string platform_identifier() { return "win32"; }

void setup_media_environment() {
    // Looked up at run time: older systems lack the call, and its failure is harmless.
    if (HMODULE user32 = LoadLibraryA("user32.dll")) {
        using SetDpiAware = BOOL(WINAPI*)();
        if (auto fn = reinterpret_cast<SetDpiAware>(GetProcAddress(user32, "SetProcessDPIAware"))) fn();
    }
}

void skip_unreachable_video_drivers() {}

std::optional<std::pair<int, int>> desktop_size() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return std::nullopt;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return std::make_pair(mode.w, mode.h);
}

Uint32 window_flags() { return SDL_WINDOW_RESIZABLE; }

int feedback_frames(int wanted, int) { return wanted; }

std::optional<CanvasMetrics> page_canvas_metrics() { return std::nullopt; }

void attach_page(ChoiceGame&, const std::string&) {}

void report_startup_failure(const std::string& message) {
    std::fprintf(stderr, "Larnivo: %s\n", message.c_str());
    // A program without a console shows its failure where a person sees it.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Larnivo", message.c_str(), nullptr);
}

char path_separator() { return '\\'; }

std::string system_font_family() { return "malgungothic"; }

// The system's font folders, read once per family: every font size asks.
std::optional<FaceLocation> find_system_face(const std::string& folded_family) {
    static std::unordered_map<std::string, std::optional<FaceLocation>> found;
    const auto it = found.find(folded_family);
    if (it != found.end()) return it->second;
    std::vector<std::string> dirs;
    const char* windir = std::getenv("WINDIR");
    dirs.push_back(font_lookup::join_path(windir && *windir ? windir : "C:\\Windows", "Fonts"));
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local)
        dirs.push_back(font_lookup::join_path(local, "Microsoft\\Windows\\Fonts"));
    std::optional<FaceLocation> face = font_lookup::scan_font_directories(dirs, folded_family);
    found.emplace(folded_family, face);
    return face;
}

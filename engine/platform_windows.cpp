// The desktop program on Windows.
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_display.h"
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
    return sdl_desktop_size();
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

// The system's font folders.
std::optional<FaceLocation> find_system_face(const std::string& folded_family) {
    std::vector<std::string> dirs;
    const char* windir = std::getenv("WINDIR");
    dirs.push_back(font_lookup::join_path(windir && *windir ? windir : "C:\\Windows", "Fonts"));
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local)
        dirs.push_back(font_lookup::join_path(local, "Microsoft\\Windows\\Fonts"));
    return font_lookup::scan_font_directories_once(dirs, folded_family);
}

// The desktop program on Windows.
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "font_lookup.h"
#include "platform.h"

namespace larnivo {

std::string platform_identifier() { return "win32"; }

void setup_media_environment() {
    // Looked up at run time: older systems lack the call, and its failure is harmless.
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetDpiAware = BOOL(WINAPI*)();
        // Through a generic function pointer: FARPROC's own type says nothing
        // about the real signature.
        const auto proc = reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetProcessDPIAware"));
        if (proc) reinterpret_cast<SetDpiAware>(proc)();
    }
}

void skip_unreachable_video_drivers() {}


void report_startup_failure(const std::string& message) {
    std::fprintf(stderr, "Larnivo: %s\n", message.c_str());
    // A program without a console shows its failure where a person sees it.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Larnivo", message.c_str(), nullptr);
}

char path_separator() { return '\\'; }

std::string system_font_family() { return "malgungothic"; }

namespace {
// An environment variable as UTF-8, the encoding of every path in the
// program. The narrow getenv gives the ANSI code page instead, which garbles
// a folder such as C:\Users\<a Hangul account name>.
std::string env_utf8(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (!value || !*value) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}
}  // namespace

// The system's font folders, scanned once per family: every font size asks.
std::optional<FaceLocation> find_system_face(const std::string& folded_family) {
    std::vector<std::string> dirs;
    const std::string windir = env_utf8(L"WINDIR");
    dirs.push_back(font_lookup::join_path(windir.empty() ? "C:\\Windows" : windir, "Fonts"));
    // Fonts installed for one account only (Windows 10 1809 and later).
    if (const std::string local = env_utf8(L"LOCALAPPDATA"); !local.empty())
        dirs.push_back(font_lookup::join_path(local, "Microsoft\\Windows\\Fonts"));
    return font_lookup::scan_font_directories_once(dirs, folded_family);
}

}  // namespace larnivo

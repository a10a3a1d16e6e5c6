// The desktop program on Linux and macOS.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "font_lookup.h"
#include "platform.h"

#ifdef LARNIVO_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace larnivo {

std::string platform_identifier() {
#ifdef __APPLE__
    return "darwin";
#else
    return "linux";
#endif
}

void setup_media_environment() {
    // The desktop's sound server, unless the environment chose a driver.
    if (is_linux() && std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
}

void skip_unreachable_video_drivers() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!is_linux() || (chosen && *chosen)) return;
    const bool wayland_reachable =
        std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET") || std::getenv("XDG_RUNTIME_DIR");
    if (!wayland_reachable) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}


void report_startup_failure(const std::string& message) { std::fprintf(stderr, "Larnivo: %s\n", message.c_str()); }

char path_separator() { return '/'; }

std::string system_font_family() { return is_macos() ? "applegothic" : "notosanscjkkr"; }

#ifdef LARNIVO_HAS_FONTCONFIG
namespace {
using font_lookup::fold_family_name;

std::optional<double> pattern_number(FcPattern* pattern, const char* object) {
    FcValue v;
    if (FcPatternGet(pattern, object, 0, &v) != FcResultMatch) return std::nullopt;
    if (v.type == FcTypeInteger) return static_cast<double>(v.u.i);
    if (v.type == FcTypeDouble) return v.u.d;
    return std::nullopt;  // a range: the variable face itself, not an instance
}

std::optional<FaceLocation> fontconfig_face(const std::string& wanted) {
    if (!FcInit()) return std::nullopt;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = (all && objects) ? FcFontList(nullptr, all, objects) : nullptr;

    // Best face by (distance from regular weight, style not named "Regular",
    // file, index): upright and lighter than semi-bold only.
    std::optional<FaceLocation> best;
    std::tuple<double, int, std::string, long> best_key;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        bool named = false;
        FcChar8* fam = nullptr;
        for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &fam) == FcResultMatch; ++n) {
            if (fold_family_name(reinterpret_cast<const char*>(fam)) == wanted) {
                named = true;
                break;
            }
        }
        if (!named) continue;
        const std::optional<double> weight = pattern_number(p, FC_WEIGHT);
        const std::optional<double> slant = pattern_number(p, FC_SLANT);
        if (!weight || *weight >= FC_WEIGHT_DEMIBOLD) continue;
        if (slant && *slant != FC_SLANT_ROMAN) continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        int index = 0;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        int style_rank = 1;
        FcChar8* style = nullptr;
        for (int n = 0; FcPatternGetString(p, FC_STYLE, n, &style) == FcResultMatch; ++n) {
            if (fold_family_name(reinterpret_cast<const char*>(style)) == "regular") {
                style_rank = 0;
                break;
            }
        }
        auto key = std::make_tuple(std::abs(*weight - FC_WEIGHT_REGULAR), style_rank,
                                   std::string(reinterpret_cast<const char*>(file)), static_cast<long>(index));
        if (!best || key < best_key) {
            best_key = key;
            best = FaceLocation{std::get<2>(key), std::get<3>(key)};
        }
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (all) FcPatternDestroy(all);
    // Nothing else in the program uses fontconfig (SDL_ttf opens the file
    // itself): its configuration and the cache files it mapped, some
    // hundreds of kB, go now rather than stay for the whole run. A later
    // lookup initialises it again.
    FcFini();
    return best;
}

// The installed faces do not change while the program runs: one list of
// them per family, however many sizes are opened (each UI font and each
// fitted prompt size asks).
std::optional<FaceLocation> remembered_fontconfig_face(const std::string& wanted) {
    static std::unordered_map<std::string, std::optional<FaceLocation>> found;
    const auto it = found.find(wanted);
    if (it != found.end()) return it->second;
    std::optional<FaceLocation> face = fontconfig_face(wanted);
    found.emplace(wanted, face);
    return face;
}

}  // namespace

std::optional<FaceLocation> find_system_face(const std::string& folded_family) {
    return remembered_fontconfig_face(folded_family);
}
#else
// Without a font configuration service (macOS), the system's font folders.
std::optional<FaceLocation> find_system_face(const std::string& folded_family) {
    std::vector<std::string> dirs{"/System/Library/Fonts", "/Library/Fonts"};
    if (const char* home = std::getenv("HOME"); home && *home)
        dirs.push_back(font_lookup::join_path(home, "Library/Fonts"));
    return font_lookup::scan_font_directories_once(dirs, folded_family);
}
#endif

}  // namespace larnivo

// Resource paths and the UI font: the face files beside the program, then
// the platform's installed Korean family, then the face built into the
// program. Every step falls through silently, so a Font is always returned.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <clocale>
#include <locale.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "font_lookup.h"
#include "install_location.h"
#include "platform.h"
#include "resources.h"

namespace larnivo {


namespace fs = std::filesystem;

const std::string FONT_RELATIVE_PATH =
    std::string("assets") + path_separator() + "fonts" + path_separator() + "malgun.ttf";

#ifdef LARNIVO_HAS_DEFAULT_FONT
// Defined by the file that cmake/default_font.cmake generates.
extern "C" const unsigned char* larnivo_default_font(unsigned long* length);
#endif

namespace font_lookup {

std::string join_path(const std::string& dir, const std::string& relative) {
    if (dir.empty()) return relative;
    const char last = dir.back();
    if (last == path_separator() || last == '/') return dir + relative;
    return dir + path_separator() + relative;
}

std::vector<std::string> font_candidates() { return {FONT_RELATIVE_PATH, "malgun.ttf", "NotoSansKR-VF.ttf"}; }

bool path_exists(const std::string& path) {
    std::error_code ec;
    // status() follows symbolic links, like stat().
    const fs::file_status st = fs::status(fs::u8path(path), ec);
    return !ec && fs::exists(st);
}

std::optional<std::string> find_font_file(const std::string& base_dir) {
    for (const std::string& relative : font_candidates()) {
        std::string path = join_path(base_dir, relative);
        if (path_exists(path)) return path;
    }
    return std::nullopt;
}

std::string fold_family_name(const std::string& name) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80 && std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

namespace {

std::string lower_ascii(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Rank of a style name among the upright, normal-weight styles; -1 for any
// other (bold, italic, light, ...). Lower is better.
int regular_style_rank(const std::string& style) {
    const std::string folded = fold_family_name(style);
    if (folded == "regular") return 0;
    if (folded == "normal" || folded == "book" || folded == "roman" || folded == "plain" || folded.empty()) return 1;
    return -1;
}

}  // namespace

std::optional<FaceLocation> scan_font_directories(const std::vector<std::string>& dirs, const std::string& family) {
    const std::string wanted = fold_family_name(family);
    if (wanted.empty() || !ensure_ttf()) return std::nullopt;

    // Every font file, nearest names first: a file whose folded stem shares
    // the longest start with the family is read before the others, so the
    // usual case ("malgun.ttf" for Malgun Gothic) opens one file only.
    struct Entry {
        int shared;
        std::string path;
    };
    std::vector<Entry> files;
    auto add_dir = [&](const fs::path& dir, int depth, auto& self) -> void {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ec2;
            if (it->is_directory(ec2)) {
                if (depth > 0) self(it->path(), depth - 1, self);
                continue;
            }
            const std::string ext = lower_ascii(it->path().extension().u8string());
            if (ext != ".ttf" && ext != ".ttc" && ext != ".otf" && ext != ".otc") continue;
            const std::string stem = fold_family_name(it->path().stem().u8string());
            int shared = 0;
            while (shared < static_cast<int>(std::min(stem.size(), wanted.size())) && stem[shared] == wanted[shared])
                ++shared;
            files.push_back({shared, it->path().u8string()});
        }
    };
    for (const std::string& dir : dirs) add_dir(fs::u8path(dir), 1, add_dir);
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) {
        return std::tie(b.shared, a.path) < std::tie(a.shared, b.path);
    });

    std::optional<FaceLocation> fallback;
    int fallback_rank = 2;
    for (const Entry& file : files) {
        long faces = 1;
        for (long index = 0; index < faces; ++index) {
            TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 12, index);
            if (!font) break;
            if (index == 0) faces = std::max(1L, TTF_FontFaces(font));
            const char* fam = TTF_FontFaceFamilyName(font);
            const char* sty = TTF_FontFaceStyleName(font);
            const bool match = fam && fold_family_name(fam) == wanted;
            const int rank = match ? regular_style_rank(sty ? sty : "") : -1;
            TTF_CloseFont(font);
            if (rank == 0) return FaceLocation{file.path, index};
            if (rank > 0 && rank < fallback_rank) {
                fallback = FaceLocation{file.path, index};
                fallback_rank = rank;
            }
        }
    }
    return fallback;
}


std::optional<FaceLocation> scan_font_directories_once(const std::vector<std::string>& dirs,
                                                       const std::string& family) {
    static std::unordered_map<std::string, std::optional<FaceLocation>> found;
    const auto it = found.find(family);
    if (it != found.end()) return it->second;
    std::optional<FaceLocation> face = scan_font_directories(dirs, family);
    found.emplace(family, face);
    return face;
}

std::optional<FaceLocation> find_installed_face(const std::string& family) {
    const std::string wanted = fold_family_name(family);
    if (wanted.empty()) return std::nullopt;
    return find_system_face(wanted);
}

bool has_default_font() {
#ifdef LARNIVO_HAS_DEFAULT_FONT
    return true;
#else
    return false;
#endif
}

std::unique_ptr<Font> open_default_font(int size) {
#ifdef LARNIVO_HAS_DEFAULT_FONT
    unsigned long length = 0;
    const unsigned char* data = larnivo_default_font(&length);
    return Font::open_memory(data, static_cast<std::size_t>(length), size);
#else
    (void)size;
    return nullptr;
#endif
}

std::unique_ptr<Font> load_font_from(const std::string& base_dir, const std::string& family, int size) {
    ensure_ttf();
    if (const std::optional<std::string> path = find_font_file(base_dir)) {
        // Only the first existing candidate is tried; when it does not open,
        // the installed family follows.
        if (std::unique_ptr<Font> font = Font::open_file(*path, size)) return font;
    }
    if (const std::optional<FaceLocation> face = find_installed_face(family)) {
        if (std::unique_ptr<Font> font = Font::open_file(face->path, size, face->index)) return font;
    }
    return open_default_font(size);
}

}  // namespace font_lookup

std::string program_directory() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    } else {
        std::error_code ec;
        dir = fs::current_path(ec).u8string();
    }
    if (dir.empty()) dir = ".";
    if (dir.back() != path_separator() && dir.back() != '/') dir.push_back(path_separator());
    return dir;
}

std::string resource_directory() {
    const std::string dir = program_directory();
    return program_is_installed() ? installed_assets_dir(dir) : dir;
}

std::string get_resource_path(const std::string& relative_path) {
    return font_lookup::join_path(resource_directory(), relative_path);
}

std::optional<std::string> get_font_path() { return font_lookup::find_font_file(resource_directory()); }

std::string get_font_name() { return system_font_family(); }

namespace {

// The UI Fonts made ahead of need (see prepare_ui_fonts_ahead), by size, and
// the thread making them while it runs.
struct FontsAhead {
    std::thread worker;
    std::map<int, std::unique_ptr<Font>> fonts;
    ~FontsAhead() {
        if (worker.joinable()) worker.join();
    }
};

FontsAhead& fonts_ahead() {
    static FontsAhead ahead;
    return ahead;
}

void make_fonts_ahead(FontsAhead& ahead, const std::vector<DrawnText>& texts) {
    // Rendered into a one-pixel surface: what counts is the Font's cache.
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    for (const DrawnText& t : texts) {
        std::unique_ptr<Font>& font = ahead.fonts[t.size];
        if (!font) font = font_lookup::load_font_from(resource_directory(), get_font_name(), t.size);
        if (!font) return;
        font->measure(t.text);
        if (scratch) font->draw(scratch, t.text, t.color, 0, 0);
    }
    SDL_FreeSurface(scratch);
}

}  // namespace

void prepare_ui_fonts_ahead(std::vector<DrawnText> texts) {
    FontsAhead& ahead = fonts_ahead();
    if (ahead.worker.joinable() || !ahead.fonts.empty() || texts.empty()) return;
#if defined(__GLIBC__)
    // One malloc arena for the whole program: a second thread would get an
    // arena of its own, which stays mapped with its pages for the program's
    // life although the thread runs only while the window opens (about half
    // a megabyte more at the peak).
    mallopt(M_ARENA_MAX, 1);
#endif
    try {
        ahead.worker = std::thread([&ahead, texts = std::move(texts)] {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
            // Meanwhile the window's start switches the process's locale for
            // a moment (SDL's input method set-up calls setlocale): this
            // thread reads the font configuration in a "C" locale of its
            // own, untouched by that switch.
            const locale_t own = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            if (own) uselocale(own);
#endif
            try {
                make_fonts_ahead(ahead, texts);
            } catch (...) {
                ahead.fonts.clear();  // load_ui_font opens them when asked
            }
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
            if (own) {
                uselocale(LC_GLOBAL_LOCALE);
                freelocale(own);
            }
#endif
        });
    } catch (const std::system_error&) {
        // No thread to be had: the fonts are opened when first asked for.
    }
}

void finish_ui_fonts_ahead() {
    FontsAhead& ahead = fonts_ahead();
    if (ahead.worker.joinable()) ahead.worker.join();
    ahead.fonts.clear();
}

std::unique_ptr<Font> load_ui_font(int size) {
    FontsAhead& ahead = fonts_ahead();
    if (ahead.worker.joinable()) ahead.worker.join();
    if (!ahead.fonts.empty()) {
        const auto it = ahead.fonts.find(size);
        if (it != ahead.fonts.end() && it->second) {
            std::unique_ptr<Font> font = std::move(it->second);
            ahead.fonts.erase(it);
            return font;
        }
        // A size not made ahead: the screen's sizes were not the ones
        // expected, and the Fonts made go with what they hold.
        ahead.fonts.clear();
    }
    return font_lookup::load_font_from(resource_directory(), get_font_name(), size);
}

}  // namespace larnivo

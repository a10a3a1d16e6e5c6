// Font: thin owner of a TTF_Font.
#include "font.h"

namespace {
bool ensure_ttf() { return TTF_WasInit() > 0 || TTF_Init() == 0; }
}  // namespace

std::unique_ptr<Font> Font::open_file(const std::string& path, int size, long face_index) {
    if (!ensure_ttf()) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, face_index);
    if (!f) return nullptr;
    return std::unique_ptr<Font>(new Font(f, size));
}

std::unique_ptr<Font> Font::open_memory(const unsigned char* data, std::size_t length, int size) {
    if (!ensure_ttf()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!rw) return nullptr;
    TTF_Font* f = TTF_OpenFontRW(rw, 1, size);
    if (!f) return nullptr;
    return std::unique_ptr<Font>(new Font(f, size));
}

Font::~Font() {
    // Closing after TTF_Quit would touch freed FreeType state.
    if (font_ && TTF_WasInit() > 0) TTF_CloseFont(font_);
}

int Font::measure(const std::string& text) const {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Font::height() const { return TTF_FontHeight(font_); }

int Font::line_skip() const { return TTF_FontLineSkip(font_); }

SDL_Surface* Font::render(const std::string& text, Color color) const {
    if (text.empty()) return nullptr;
    SDL_Color c{color.r, color.g, color.b, 255};
    return TTF_RenderUTF8_Blended(font_, text.c_str(), c);
}

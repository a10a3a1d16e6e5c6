// Font: owner of a TTF_Font, with its width and image caches.
#include "font.h"

#include <algorithm>
#include <new>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace larnivo {

bool ensure_ttf() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

namespace {

bool g_caching = true;

// The image cache's key: the text, a NUL (never part of a UTF-8 text SDL_ttf
// takes) and the three colour bytes.
std::string image_key(const std::string& text, Color color) {
    std::string key;
    key.reserve(text.size() + 4);
    key += text;
    key += '\0';
    key += static_cast<char>(color.r);
    key += static_cast<char>(color.g);
    key += static_cast<char>(color.b);
    return key;
}

// Cached images are drawn through a strip of Font::kStripRows rows: each
// strip is filled from the alpha and blended as the rendered image's rows
// would be, so the whole image never exists at full size again.
//
// The ARGB strip, as wide as the widest cached image drawn so far. Never
// freed: it is small and lives as long as the program draws.
SDL_Surface* strip_surface(int width) {
    static SDL_Surface* strip = nullptr;
    if (!strip || strip->w < width) {
        SDL_Surface* wider = SDL_CreateRGBSurfaceWithFormat(0, width, Font::kStripRows, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!wider) return nullptr;
        SDL_FreeSurface(strip);
        strip = wider;
    }
    return strip;
}

// One row of a cached image as the rendered image has it: `rgb` with each
// alpha byte on top. Sixteen pixels a step where SSE2 is there.
void expand_row(const Uint8* in, Uint32* out, int n, Uint32 rgb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(static_cast<int>(rgb));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i lo = _mm_unpacklo_epi8(zero, a);  // 16-bit lanes: alpha << 8
        const __m128i hi = _mm_unpackhi_epi8(zero, a);
        __m128i* dst = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(dst + 0, _mm_or_si128(_mm_unpacklo_epi16(zero, lo), colour));  // alpha << 24
        _mm_storeu_si128(dst + 1, _mm_or_si128(_mm_unpackhi_epi16(zero, lo), colour));
        _mm_storeu_si128(dst + 2, _mm_or_si128(_mm_unpacklo_epi16(zero, hi), colour));
        _mm_storeu_si128(dst + 3, _mm_or_si128(_mm_unpackhi_epi16(zero, hi), colour));
    }
#endif
    for (; i < n; ++i) out[i] = rgb | (static_cast<Uint32>(in[i]) << 24);
}

// The colour part of a rendered pixel, as SDL_ttf writes it into every pixel
// of a blended image (ARGB8888), with alpha from the glyphs' coverage.
Uint32 rgb_of(Color c) {
    return (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | static_cast<Uint32>(c.b);
}

// The Fonts alive now, so that the images of all of them stay within one
// bound; never destroyed, so that Fonts destroyed at exit still find it.
std::vector<const Font*>& live_fonts() {
    static auto* fonts = new std::vector<const Font*>();
    return *fonts;
}
std::size_t g_all_image_bytes = 0;
std::uint64_t g_clock = 0;
}  // namespace

std::size_t Font::all_cached_image_bytes() { return g_all_image_bytes; }

// One opened face and the size it is set to now. Registered by its key
// while any Font holds it.
struct Font::Face {
    std::string key;
    TTF_Font* font = nullptr;
    int size = 0;
    ~Face();
};

// Never destroyed, so that Faces closed at exit still find it.
std::unordered_map<std::string, std::weak_ptr<Font::Face>>& Font::face_registry() {
    static auto* registry = new std::unordered_map<std::string, std::weak_ptr<Face>>();
    return *registry;
}

Font::Face::~Face() {
    auto& registry = face_registry();
    const auto it = registry.find(key);
    if (it != registry.end() && it->second.expired()) registry.erase(it);
    // Closing after TTF_Quit would touch freed FreeType state.
    if (font && TTF_WasInit() > 0) TTF_CloseFont(font);
}

void Font::set_caching(bool on) { g_caching = on; }
bool Font::caching() { return g_caching; }

std::unique_ptr<Font> Font::open_face(const std::string& key, int size, const std::function<TTF_Font*()>& open) {
    if (!ensure_ttf()) return nullptr;
    auto& registry = face_registry();
    if (g_caching) {
        const auto it = registry.find(key);
        if (it != registry.end()) {
            if (std::shared_ptr<Face> face = it->second.lock()) return std::unique_ptr<Font>(new Font(face, size));
        }
    }
    TTF_Font* f = open();
    if (!f) return nullptr;
    auto face = std::make_shared<Face>();
    face->key = key;
    face->font = f;
    face->size = size;
    if (g_caching) registry[key] = face;
    return std::unique_ptr<Font>(new Font(std::move(face), size));
}

std::unique_ptr<Font> Font::open_file(const std::string& path, int size, long face_index) {
    return open_face("file:" + std::to_string(face_index) + ":" + path, size,
                     [&] { return TTF_OpenFontIndex(path.c_str(), size, face_index); });
}

std::unique_ptr<Font> Font::open_memory(const unsigned char* data, std::size_t length, int size) {
    const std::string key = "memory:" + std::to_string(reinterpret_cast<std::uintptr_t>(data)) + ":" +
                            std::to_string(length);
    return open_face(key, size, [&]() -> TTF_Font* {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
        return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    });
}

Font::Font(std::shared_ptr<Face> face, int size) : face_(std::move(face)), size_(size) {
    live_fonts().push_back(this);
    TTF_Font* f = use();
    height_ = TTF_FontHeight(f);
    line_skip_ = TTF_FontLineSkip(f);
}

TTF_Font* Font::use() const {
    if (face_->size != size_) {
        // Changing the size drops SDL_ttf's glyph cache; the caches here
        // keep that rare.
        if (TTF_SetFontSize(face_->font, size_) == 0) face_->size = size_;
    }
    return face_->font;
}

Font::~Font() {
    drop_images();
    auto& fonts = live_fonts();
    fonts.erase(std::find(fonts.begin(), fonts.end(), this));
}

void Font::drop_images() const {
    images_.clear();
    image_index_.clear();
    g_all_image_bytes -= image_bytes_;
    image_bytes_ = 0;
}

int Font::measure(const std::string& text) const {
    if (text.empty()) return 0;
    if (g_caching) {
        const auto it = widths_.find(text);
        if (it != widths_.end()) return it->second;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(use(), text.c_str(), &w, &h) != 0) w = 0;
    if (g_caching) {
        if (widths_.size() >= kMaxWidths) widths_.clear();
        widths_.emplace(text, w);
    }
    return w;
}

bool Font::has_cached_image(const std::string& text, Color color) const {
    return image_index_.count(image_key(text, color)) > 0;
}

int Font::height() const { return height_; }

int Font::line_skip() const { return line_skip_; }

SDL_Surface* Font::render(const std::string& text, Color color) const {
    if (text.empty()) return nullptr;
    SDL_Color c{color.r, color.g, color.b, 255};
    return TTF_RenderUTF8_Blended(use(), text.c_str(), c);
}

bool Font::draw(SDL_Surface* target, const std::string& text, Color color, int x, int y) const {
    if (text.empty() || !target) return false;
    std::string key;
    if (g_caching) {
        key = image_key(text, color);
        const auto found = image_index_.find(key);
        if (found != image_index_.end()) {
            images_.splice(images_.begin(), images_, found->second);
            Image& image = *found->second;
            image.used = ++g_clock;
            SDL_Surface* strip = strip_surface(image.w);
            if (!strip) return false;
            const Uint32 rgb = rgb_of(color);
            const SDL_Rect& clip = target->clip_rect;
            for (std::size_t n = 0; n < image.strips.size(); ++n) {
                const auto [first, last] = image.strips[n];
                const int top = image.ink_top + static_cast<int>(n) * kStripRows;
                const int rows = std::min(kStripRows, image.h - top);
                const int cols = last - first;
                if (cols <= 0) continue;
                // Strips wholly above or below the clip rectangle show nothing.
                if (y + top >= clip.y + clip.h || y + top + rows <= clip.y) continue;
                for (int r = 0; r < rows; ++r)
                    expand_row(image.alpha.get() + static_cast<std::ptrdiff_t>(top + r) * image.w + first,
                               reinterpret_cast<Uint32*>(static_cast<Uint8*>(strip->pixels) +
                                                         static_cast<std::ptrdiff_t>(r) * strip->pitch),
                               cols, rgb);
                SDL_Rect src{0, 0, cols, rows};
                SDL_Rect dst{x + first, y + top, cols, rows};
                if (SDL_BlitSurface(strip, &src, target, &dst) != 0) return false;
            }
            return true;
        }
    }
    SDL_Surface* surface = render(text, color);
    if (!surface) return false;
    SDL_Rect dst{x, y, surface->w, surface->h};
    const bool drawn = SDL_BlitSurface(surface, nullptr, target, &dst) == 0;
    if (g_caching) keep_image(std::move(key), surface);
    SDL_FreeSurface(surface);
    return drawn;
}

void Font::keep_image(std::string key, const SDL_Surface* surface) const {
    Image image;
    image.w = surface->w;
    image.h = surface->h;
    image.alpha.reset(new (std::nothrow) Uint8[image.bytes()]);
    if (!image.alpha) return;  // not kept; rendered again next time
    for (int r = 0; r < image.h; ++r) {
        const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                           static_cast<std::ptrdiff_t>(r) * surface->pitch);
        Uint8* out = image.alpha.get() + static_cast<std::ptrdiff_t>(r) * image.w;
        for (int i = 0; i < image.w; ++i) out[i] = static_cast<Uint8>(in[i] >> 24);
    }
    // The rows with ink, then each strip's columns with ink.
    const Uint8* alpha = image.alpha.get();
    auto row_ink = [&](int r, int& first, int& last) {
        const Uint8* row = alpha + static_cast<std::ptrdiff_t>(r) * image.w;
        for (int i = 0; i < image.w; ++i)
            if (row[i]) {
                first = std::min(first, i);
                break;
            }
        for (int i = image.w; i > 0; --i)
            if (row[i - 1]) {
                last = std::max(last, i);
                break;
            }
    };
    int top = image.h, bottom = 0;
    for (int r = 0; r < image.h; ++r) {
        int first = image.w, last = 0;
        row_ink(r, first, last);
        if (first < last) {
            top = std::min(top, r);
            bottom = r + 1;
        }
    }
    image.ink_top = top;
    for (int start = top; start < bottom; start += kStripRows) {
        int first = image.w, last = 0;
        for (int r = start; r < std::min(start + kStripRows, bottom); ++r) row_ink(r, first, last);
        image.strips.emplace_back(first, std::max(first, last));
    }
    image.key = key;
    image.used = ++g_clock;
    const std::size_t bytes = image.bytes();
    images_.push_front(std::move(image));
    image_index_.emplace(std::move(key), images_.begin());
    image_bytes_ += bytes;
    g_all_image_bytes += bytes;
    // Oldest out until within bounds; the newest image always stays.
    while (images_.size() > 1 && (images_.size() > kMaxImages || image_bytes_ > kMaxImageBytes)) drop_oldest_image();
    // Then the least recently used image of any Font, until all of them
    // together are within theirs. A few Fonts live at once, so a look at
    // each one's oldest image is cheap.
    while (g_all_image_bytes > kMaxAllImageBytes) {
        const Font* oldest = nullptr;
        for (const Font* font : live_fonts()) {
            if (font->images_.size() > 1 && (!oldest || font->images_.back().used < oldest->images_.back().used))
                oldest = font;
        }
        if (!oldest) break;
        oldest->drop_oldest_image();
    }
}

void Font::drop_oldest_image() const {
    Image& oldest = images_.back();
    image_bytes_ -= oldest.bytes();
    g_all_image_bytes -= oldest.bytes();
    image_index_.erase(oldest.key);
    images_.pop_back();
}

}  // namespace larnivo

// Font: owner of a TTF_Font, with its width and image caches.
#include "font.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
bool ensure_ttf() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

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

std::size_t surface_bytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }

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
    for (Image& image : images_) SDL_FreeSurface(image.surface);
    images_.clear();
    image_index_.clear();
    g_all_image_bytes -= image_bytes_;
    image_bytes_ = 0;
    SDL_FreeSurface(uncached_);
    uncached_ = nullptr;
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

SDL_Surface* Font::rendered(const std::string& text, Color color) const {
    if (text.empty()) return nullptr;
    if (!g_caching) {
        SDL_FreeSurface(uncached_);
        uncached_ = render(text, color);
        return uncached_;
    }
    std::string key = image_key(text, color);
    const auto found = image_index_.find(key);
    if (found != image_index_.end()) {
        images_.splice(images_.begin(), images_, found->second);
        found->second->used = ++g_clock;
        return found->second->surface;
    }
    SDL_Surface* surface = render(text, color);
    if (!surface) return nullptr;
    images_.push_front(Image{key, surface, ++g_clock});
    image_index_.emplace(std::move(key), images_.begin());
    image_bytes_ += surface_bytes(surface);
    g_all_image_bytes += surface_bytes(surface);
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
    return surface;
}

void Font::drop_oldest_image() const {
    Image& oldest = images_.back();
    image_bytes_ -= surface_bytes(oldest.surface);
    g_all_image_bytes -= surface_bytes(oldest.surface);
    image_index_.erase(oldest.key);
    SDL_FreeSurface(oldest.surface);
    images_.pop_back();
}

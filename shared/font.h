// Font: one TrueType/OpenType face opened at one pixel size. Measures and
// renders UTF-8 text anti-aliased on a transparent background. Owns its face.
//
// A screen shows the same few texts frame after frame, so each Font keeps
// what it has measured and rendered: widths by text, and rendered images by
// (text, colour), least recently used first out, within fixed bounds. A
// rendered image is the text's colour in every pixel with the glyphs'
// coverage as alpha, so the cache keeps only the alpha, a quarter of the
// bytes, and draws from it an image equal byte for byte to the rendered one:
// the screen gets the same pixels as from rendering anew.
//
// Fonts of different sizes opened from the same face (the same file and
// face index, or the same block of memory) share one opened face, set to
// each Font's size when that Font uses it. A CJK face costs about 1.5 MB of
// parsed tables and some 10 ms to open; the screens use four sizes of one
// face, so it is opened once.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rect.h"
#include "text_measure.h"

namespace larnivo {

// Starts SDL_ttf unless it runs already; false when it cannot start.
bool ensure_ttf();

class Font : public TextMeasure {
public:
    // Opens face `face_index` of the file at `path` (a .ttc collection holds
    // several faces); nullptr when the file is missing or not a face.
    static std::unique_ptr<Font> open_file(const std::string& path, int size, long face_index = 0);
    // Opens a face held in memory that outlives the Font (the built-in face).
    static std::unique_ptr<Font> open_memory(const unsigned char* data, std::size_t length, int size);

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int size() const { return size_; }
    int measure(const std::string& text) const override;  // rendered width in pixels
    int height() const;                            // box height of a rendered line
    int line_skip() const override;                       // recommended baseline distance
    // A new ARGB surface owned by the caller; nullptr for an empty text.
    SDL_Surface* render(const std::string& text, Color color) const;
    // Blends the image of render() onto `target` with its top-left corner at
    // (x, y), as SDL_BlitSurface would, drawing from the cache when the text
    // was drawn in this colour before. False for an empty text or a failure.
    bool draw(SDL_Surface* target, const std::string& text, Color color, int x, int y) const;
    // The opened face, set to this Font's size.
    TTF_Font* raw() const { return use(); }

    // Bounds of the caches, per Font, and of the images of all Fonts
    // together (bytes of alpha, one per pixel), the least recently used going
    // first; each Font's newest image always stays. A screen needs a few of
    // each Font's images at once: the play screen, after an answer too,
    // about 170 KB in all at 1440x900, and the bound leaves room for the
    // texts of the questions before. The guide page's lines, several hundred
    // KB in all, do not fit and are rendered again on a scroll, rare next to
    // the memory they would hold for the rest of the run. Images of
    // questions gone by are dropped.
    static constexpr std::size_t kMaxImages = 32;
    // A cached image is drawn this many rows at a time.
    static constexpr int kStripRows = 16;
    static constexpr std::size_t kMaxImageBytes = 384u << 10;
    static constexpr std::size_t kMaxAllImageBytes = 512u << 10;
    static std::size_t all_cached_image_bytes();
    static constexpr std::size_t kMaxWidths = 512;
    std::size_t cached_images() const { return images_.size(); }
    bool has_cached_image(const std::string& text, Color color) const;
    std::size_t cached_image_bytes() const { return image_bytes_; }

    // Process-wide switch of the caches (on by default). Off, every call
    // measures and renders anew, and a Font opened meanwhile gets a face of
    // its own; the benchmark's naive frame uses it.
    static void set_caching(bool on);
    static bool caching();

    // Whether two Fonts draw with one opened face.
    bool shares_face_with(const Font& other) const { return face_ == other.face_; }

private:
    struct Face;
    // Faces held by some Font now, by key; never destroyed.
    static std::unordered_map<std::string, std::weak_ptr<Face>>& face_registry();
    // The Font of `size` on the face registered under `key`, opened with
    // `open` (at `size`) when no Font holds that face now.
    static std::unique_ptr<Font> open_face(const std::string& key, int size, const std::function<TTF_Font*()>& open);
    Font(std::shared_ptr<Face> face, int size);
    TTF_Font* use() const;
    void drop_images() const;
    void drop_oldest_image() const;

    struct Image {
        std::string key;
        int w = 0, h = 0;
        std::unique_ptr<Uint8[]> alpha;  // w * h coverage bytes, row after row
        std::uint64_t used = 0;          // when last drawn, on a clock shared by all Fonts
        // Where the ink is: the strips of kStripRows rows from row ink_top
        // down to the last row with ink, and in each the columns [first,
        // second) with ink (empty when it has none). A pixel without ink
        // leaves the target as it is, so only these parts are drawn.
        int ink_top = 0;
        std::vector<std::pair<int, int>> strips;
        std::size_t bytes() const {
            return static_cast<std::size_t>(w) * h + strips.size() * sizeof(std::pair<int, int>);
        }
    };
    // Keeps the alpha of `surface`, just rendered in the colour of `key`.
    void keep_image(std::string key, const SDL_Surface* surface) const;

    std::shared_ptr<Face> face_;
    int size_;
    int height_ = 0;     // fixed for the size: read once, so that asking
    int line_skip_ = 0;  // for them never resizes the shared face
    mutable std::list<Image> images_;  // most recently used first
    mutable std::unordered_map<std::string, std::list<Image>::iterator> image_index_;
    mutable std::size_t image_bytes_ = 0;
    mutable std::unordered_map<std::string, int> widths_;
};

}  // namespace larnivo

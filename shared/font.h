// Font: one TrueType/OpenType face opened at one pixel size. Measures and
// renders UTF-8 text anti-aliased on a transparent background. Owns its face.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <memory>
#include <string>

#include "rect.h"

class Font {
public:
    // Opens face `face_index` of the file at `path` (a .ttc collection holds
    // several faces); nullptr when the file is missing or not a face.
    static std::unique_ptr<Font> open_file(const std::string& path, int size, long face_index = 0);
    // Opens a face held in memory that outlives the Font (the built-in face).
    static std::unique_ptr<Font> open_memory(const unsigned char* data, std::size_t length, int size);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int size() const { return size_; }
    int measure(const std::string& text) const;   // rendered width in pixels
    int height() const;                            // box height of a rendered line
    int line_skip() const;                         // recommended baseline distance
    // A new ARGB surface owned by the caller; nullptr for an empty text.
    SDL_Surface* render(const std::string& text, Color color) const;
    TTF_Font* raw() const { return font_; }

private:
    Font(TTF_Font* font, int size) : font_(font), size_(size) {}
    TTF_Font* font_;
    int size_;
};

// The widths of lines of text in one face at a few pixel sizes, from a table
// made at build time instead of a glyph rasteriser at run time.
//
// The table holds, per size and per character, what SDL_ttf 2.20 (built
// without HarfBuzz, hinting normal, no style, no outline) keeps of a glyph
// to measure a line: the hinted advance, the hinter's left and right side
// bearing changes (FreeType's lsb_delta and rsb_delta), and the left edge
// and width of the glyph's bitmap; the kerning pairs where the face has
// kerning; and the line skip per size. face_text_width() adds them up the way
// TTF_SizeUTF8 does, so a width from the table is TTF_SizeUTF8's on the same
// face, for every text whose characters the table holds (tools/face_metrics
// makes it; the browser tests hold every text the game fits against SDL_ttf).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text_measure.h"

namespace larnivo {

// One glyph at one size. Advance and deltas in 1/64 pixel, as FreeType
// gives them; left and width in whole pixels.
struct GlyphMetrics {
    std::int32_t advance = 0;
    std::int16_t lsb_delta = 0;
    std::int16_t rsb_delta = 0;
    std::int16_t left = 0;
    std::int16_t width = 0;
};

// A kerning pair at one size: the two characters by their place in
// `code_points` and the kerning in 1/64 pixel (FT_KERNING_UNFITTED).
struct KerningPair {
    std::uint16_t size_index = 0;
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::int32_t x = 0;
};

struct FaceMetrics {
    // The characters, in increasing order. A character that is not among
    // them is measured as the face's missing glyph (the entry after the
    // last character), as SDL_ttf draws a character the face lacks.
    const std::uint32_t* code_points = nullptr;
    std::size_t code_point_count = 0;
    // Whether each character has a glyph of its own (a glyph index other
    // than 0); kerning applies only between two such.
    const std::uint8_t* has_glyph = nullptr;
    // The sizes with glyph metrics, in increasing order.
    const std::uint16_t* sizes = nullptr;
    std::size_t size_count = 0;
    // The distinct glyph metrics, and per size the one of each character:
    // glyphs[size_index * (code_point_count + 1) + place], the missing
    // glyph's at place code_point_count.
    const GlyphMetrics* records = nullptr;
    const std::uint16_t* glyphs = nullptr;
    // Sorted by size index, left, right.
    const KerningPair* kerning = nullptr;
    std::size_t kerning_count = 0;
    // Line skips of the sizes first_line_skip_size, first_line_skip_size + 1, ...
    int first_line_skip_size = 0;
    const std::uint16_t* line_skips = nullptr;
    std::size_t line_skip_count = 0;
};

// The place of `size` in metrics.sizes; -1 when the table has no glyph
// metrics at that size.
int face_size_index(const FaceMetrics& metrics, int size);
// TTF_SizeUTF8's width of `text` (well-formed UTF-8, as every text of the
// game is) at a size the table has; -1 at a size it has not.
int face_text_width(const FaceMetrics& metrics, int size, std::string_view text);
// TTF_FontLineSkip at `size`; -1 outside the table's sizes.
int face_line_skip(const FaceMetrics& metrics, int size);

// The browser build's table of the page's face, made at build time by
// tools/face_metrics and linked only into the browser's programs.
const FaceMetrics& page_face_metrics();

// A TextMeasure of one size from the table.
class FaceMeasure : public TextMeasure {
public:
    FaceMeasure(const FaceMetrics& metrics, int size) : metrics_(metrics), size_(size) {}
    int measure(const std::string& text) const override;
    int line_skip() const override;

private:
    const FaceMetrics& metrics_;
    int size_;
};

}  // namespace larnivo

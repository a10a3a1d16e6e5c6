// A line's width from the table, summed as SDL_ttf's TTF_Size_Internal does
// without HarfBuzz: each glyph is placed at the pen position rounded to a
// whole pixel after the previous glyph's advance, the kerning and the
// "smart" kerning of the hinter's side bearing changes; the line spans from
// the leftmost bitmap edge (never right of 0) to the rightmost of the
// bitmaps' right edges and the pen's end.
#include "face_metrics.h"

#include <algorithm>

#include "utf8.h"

namespace larnivo {

namespace {

constexpr std::uint32_t kByteOrderMark = 0xFEFF;
constexpr std::uint32_t kSwappedByteOrderMark = 0xFFFE;

// FreeType's 26.6 fixed point, floored to whole pixels.
int floor_pixels(std::int64_t x) { return static_cast<int>((x & -64) / 64); }

std::size_t place_of(const FaceMetrics& m, std::uint32_t code_point) {
    const std::uint32_t* end = m.code_points + m.code_point_count;
    const std::uint32_t* it = std::lower_bound(m.code_points, end, code_point);
    return it != end && *it == code_point ? static_cast<std::size_t>(it - m.code_points) : m.code_point_count;
}

std::int32_t kerning_of(const FaceMetrics& m, int size_index, std::size_t left, std::size_t right) {
    const KerningPair key{static_cast<std::uint16_t>(size_index), static_cast<std::uint16_t>(left),
                          static_cast<std::uint16_t>(right), 0};
    const auto less = [](const KerningPair& a, const KerningPair& b) {
        if (a.size_index != b.size_index) return a.size_index < b.size_index;
        if (a.left != b.left) return a.left < b.left;
        return a.right < b.right;
    };
    const KerningPair* end = m.kerning + m.kerning_count;
    const KerningPair* it = std::lower_bound(m.kerning, end, key, less);
    return it != end && !less(key, *it) ? it->x : 0;
}

}  // namespace

int face_size_index(const FaceMetrics& metrics, int size) {
    const std::uint16_t* end = metrics.sizes + metrics.size_count;
    const std::uint16_t* it = std::lower_bound(metrics.sizes, end, size);
    return it != end && *it == size ? static_cast<int>(it - metrics.sizes) : -1;
}

int face_text_width(const FaceMetrics& metrics, int size, std::string_view text) {
    const int size_index = face_size_index(metrics, size);
    if (size_index < 0) return -1;
    const std::uint16_t* row = metrics.glyphs + static_cast<std::size_t>(size_index) * (metrics.code_point_count + 1);
    std::int64_t x = 0;
    int minx = 0, maxx = 0;
    std::int64_t prev_advance = 0;
    std::int64_t prev_delta = 0;
    bool first = true;
    bool has_prev = false;
    std::size_t prev_place = 0;
    const bool kerning = metrics.kerning_count > 0;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = decode_utf8(text, i);
        i += step.length;
        if (step.code_point == kByteOrderMark || step.code_point == kSwappedByteOrderMark) continue;
        const std::size_t place = place_of(metrics, step.code_point);
        const GlyphMetrics& g = metrics.records[row[place]];
        const bool own_glyph = place < metrics.code_point_count && metrics.has_glyph[place];
        x += prev_advance;
        prev_advance = g.advance;
        if (kerning) {
            if (has_prev && own_glyph) x += kerning_of(metrics, size_index, prev_place, place);
            has_prev = own_glyph;
            prev_place = place;
        }
        if (first) {
            first = false;
        } else if (prev_delta - g.lsb_delta > 32) {
            x -= 64;
        } else if (prev_delta - g.lsb_delta < -31) {
            x += 64;
        }
        prev_delta = g.rsb_delta;
        x = (x + 32) & -64;
        const int left = floor_pixels(x) + g.left;
        minx = std::min(minx, left);
        maxx = std::max(maxx, left + g.width);
    }
    maxx = std::max(maxx, floor_pixels(x + prev_advance));
    return maxx - minx;
}

int face_line_skip(const FaceMetrics& metrics, int size) {
    const int at = size - metrics.first_line_skip_size;
    if (at < 0 || static_cast<std::size_t>(at) >= metrics.line_skip_count) return -1;
    return metrics.line_skips[at];
}

int FaceMeasure::measure(const std::string& text) const {
    if (text.empty()) return 0;
    return face_text_width(metrics_, size_, text);
}

int FaceMeasure::line_skip() const { return face_line_skip(metrics_, size_); }

}  // namespace larnivo

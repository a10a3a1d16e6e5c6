// Writes the browser build's table of the page's face (shared/face_metrics.h)
// as a C++ source: per size the game fits its prompts at, the metrics that
// SDL_ttf 2.20 measures a line with, of every character of every prompt of
// every title (tools/fitted_prompts), and the line skips. Read with
// FreeType exactly as SDL_ttf reads them (the same charmap choice, character
// size, load flags and fields), and the line skips from SDL_ttf itself.
// Built with the module's toolchain and its FreeType, and run by Node.js
// with the host's files (NODERAWFS).
//
// Usage: face_metrics FACE.ttf OUT.cpp
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/prompt_fit.h"
#include "shared/face_metrics.h"
#include "shared/utf8.h"
#include "tools/fitted_prompts.h"

namespace {

using namespace larnivo;

// Returns the exit code, so that main can report and stop in one statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "face_metrics: %s\n", what.c_str());
    return 1;
}

// SDL_ttf's choice of charmap (TTF_OpenFontIndexDPIRW).
void choose_charmap(FT_Face face) {
    FT_CharMap found = nullptr;
    // Looks first for the Windows charmap with full 32-bit code points, which also reaches
    // characters beyond U+FFFF. The second loop runs only if there is none, and takes the first
    // charmap that fits.
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap c = face->charmaps[i];
        if (c->platform_id == 3 && c->encoding_id == 10) found = c;
    }
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap c = face->charmaps[i];
        if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
            (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
            found = c;
    }
    // With no match, the face keeps whatever charmap FreeType selected on opening it.
    if (found) FT_Set_Charmap(face, found);
}

// What SDL_ttf's Load_Glyph keeps of a glyph for measuring (hinting normal).
bool load_metrics(FT_Face face, FT_UInt index, GlyphMetrics& out) {
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    int left = slot->bitmap_left;
    int top = slot->bitmap_top;
    int rows = static_cast<int>(slot->bitmap.rows);
    int width = static_cast<int>(slot->bitmap.width);
    // All four at zero means the slot holds no bitmap box, as with a space, so left and width are
    // worked out from the outline's metrics instead.
    if (left == 0 && top == 0 && rows == 0 && width == 0) {
        const FT_Glyph_Metrics& m = slot->metrics;
        // FreeType gives these lengths in 64ths of a pixel. Clearing the low six bits first rounds
        // down for negative values too: -10 becomes -64 and then -1, where a plain division would
        // give 0.
        const auto floor64 = [](FT_Pos x) { return static_cast<int>((x & -64) / 64); };
        const int minx = floor64(m.horiBearingX);
        // Adding 63 before rounding down rounds the right edge up. A bearing of 70 and a width of
        // 500 give minx 1 and maxx 9, so the box is 8 pixels wide.
        const int maxx = floor64(m.horiBearingX + m.width + 63);
        left = minx;
        width = maxx - minx;
    }
    // The advance and the two deltas stay in 64ths of a pixel, while left and width are whole
    // pixels.
    out.advance = static_cast<std::int32_t>(slot->metrics.horiAdvance);
    out.lsb_delta = static_cast<std::int16_t>(slot->lsb_delta);
    out.rsb_delta = static_cast<std::int16_t>(slot->rsb_delta);
    out.left = static_cast<std::int16_t>(left);
    out.width = static_cast<std::int16_t>(width);
    return true;
}

// Puts a line break after every twelfth item to keep the generated lines short, and no comma after
// the last. An empty list gives an empty string.
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += items[i];
        out += i + 1 < items.size() ? (i % 12 == 11 ? ",\n    " : ", ") : "";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: face_metrics FACE.ttf OUT.cpp");
    const std::string face_path = argv[1];
    const std::string out_path = argv[2];

    // The characters and sizes the game fits its prompts with.
    std::set<std::uint32_t> chars;
    std::set<int> sizes;
    // Starting values that the first title's sizes replace, one far above and one below any font
    // size.
    int smallest = 1 << 20, largest = 0;
    for (const TitlePrompts& title : every_fitted_prompt()) {
        for (const PromptInBox& p : title.prompts)
            for (std::size_t i = 0; i < p.prompt.size();) {
                // Steps through the prompt by whole characters. A malformed one ends the run
                // before its code point or length is used.
                const Utf8Step step = decode_utf8(p.prompt, i);
                if (!step.well_formed) return fail(title.id + ": a prompt is not well-formed UTF-8");
                chars.insert(step.code_point);
                i += step.length;
            }
        for (int s : PromptFitter::sizes_measured(title.constants)) sizes.insert(s);
        const TitleConstants& k = title.constants;
        // `sizes` gathers the sizes of the titles seen so far and must hold at least one by now,
        // since its first and last are read. The fixed font sizes widen the range too, because
        // line skips are needed for them as well as for the fitted sizes.
        smallest = std::min({smallest, k.font_size_small, *sizes.begin()});
        largest = std::max({largest, k.font_size_large, k.font_size_medium, *sizes.rbegin()});
    }
    // Places in the character list are stored in 16 bits in the kerning pairs, so the list has to
    // stay below 65536.
    if (chars.size() > 65000) return fail("too many characters for the table");

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return fail("FreeType does not start");
    if (FT_New_Face(library, face_path.c_str(), 0, &face) != 0) return fail("cannot open " + face_path);
    // Must come before the FT_Get_Char_Index calls, which look characters up through the active
    // charmap.
    choose_charmap(face);
    if (!FT_IS_SCALABLE(face)) return fail(face_path + " is not a scalable face");

    // The set hands the characters over in ascending order without duplicates. A character's place
    // in this list is its number in the glyph rows and kerning pairs.
    const std::vector<std::uint32_t> code_points(chars.begin(), chars.end());
    std::vector<FT_UInt> indices;
    // Index 0 means that the face lacks the character; it is written as 0 in kHasGlyph and left
    // out of the kerning.
    for (std::uint32_t c : code_points) indices.push_back(FT_Get_Char_Index(face, c));

    // Finds a record by its five values, so glyphs that measure the same, at whatever size, share
    // one entry in `records`.
    std::map<std::tuple<int, int, int, int, int>, int> record_of;
    std::vector<GlyphMetrics> records;
    std::vector<int> glyphs;
    std::vector<KerningPair> kerning;
    const std::vector<int> size_list(sizes.begin(), sizes.end());
    for (std::size_t si = 0; si < size_list.size(); ++si) {
        // The height is in 64ths of a point, so size 30 is passed as 1920. A width of 0 means the
        // same as the height, and resolutions of 0 mean 72 dpi, where a point is one pixel.
        if (FT_Set_Char_Size(face, 0, size_list[si] * 64, 0, 0) != 0) return fail("cannot set a size");
        // Runs one place past the characters to add glyph 0, the face's missing-glyph shape, at
        // the end of the row. With 500 characters a row has 501 entries, so place 10 at the third
        // size is entry 2 * 501 + 10 = 1012.
        for (std::size_t place = 0; place <= code_points.size(); ++place) {
            GlyphMetrics g;
            const FT_UInt index = place < code_points.size() ? indices[place] : 0;
            if (!load_metrics(face, index, g)) return fail("cannot load a glyph");
            const auto key = std::make_tuple(g.advance, g.lsb_delta, g.rsb_delta, g.left, g.width);
            auto it = record_of.find(key);
            if (it == record_of.end()) {
                // The number is the size of `records` before the push, so it must be taken first;
                // the first record gets 0.
                it = record_of.emplace(key, static_cast<int>(records.size())).first;
                records.push_back(g);
            }
            glyphs.push_back(it->second);
        }
        if (FT_HAS_KERNING(face)) {
            // The nested loops leave the pairs sorted by size, then left, then right character.
            // The work grows with the square of the number of characters.
            for (std::size_t a = 0; a < code_points.size(); ++a)
                for (std::size_t b = 0; b < code_points.size(); ++b) {
                    if (!indices[a] || !indices[b]) continue;
                    FT_Vector delta{0, 0};
                    // Unfitted kerning is scaled to the size set above but not rounded to whole
                    // pixels. A pair that fails here is treated like one without kerning.
                    if (FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_UNFITTED, &delta) != 0) continue;
                    // Zero offsets are left out, so a pair absent from the table means no kerning.
                    if (delta.x != 0)
                        kerning.push_back(KerningPair{static_cast<std::uint16_t>(si), static_cast<std::uint16_t>(a),
                                                      static_cast<std::uint16_t>(b),
                                                      static_cast<std::int32_t>(delta.x)});
                }
        }
    }
    // kGlyphs stores record numbers in 16 bits.
    if (records.size() > 65535) return fail("too many distinct glyph metrics for the table");

    // The line skips, from SDL_ttf on the same file.
    if (TTF_Init() != 0) return fail("SDL_ttf does not start");
    std::vector<int> line_skips;
    // Takes in every whole size of the range, not just those in size_list, so a skip is found by
    // subtraction: if the smallest is 18, size 24 is entry 6. The smallest size is written out
    // with the table for this.
    for (int s = smallest; s <= largest; ++s) {
        TTF_Font* font = TTF_OpenFont(face_path.c_str(), s);
        if (!font) return fail("SDL_ttf cannot open " + face_path);
        line_skips.push_back(TTF_FontLineSkip(font));
        TTF_CloseFont(font);
    }

    // The numbers become text in the order of their vectors, since the generated arrays refer to
    // one another by position.
    std::vector<std::string> cps, owns, sz, recs, gl, kern, skips;
    for (std::size_t i = 0; i < code_points.size(); ++i) {
        cps.push_back(std::to_string(code_points[i]));
        owns.push_back(indices[i] ? "1" : "0");
    }
    for (int s : size_list) sz.push_back(std::to_string(s));
    for (const GlyphMetrics& g : records)
        recs.push_back("{" + std::to_string(g.advance) + ", " + std::to_string(g.lsb_delta) + ", " +
                       std::to_string(g.rsb_delta) + ", " + std::to_string(g.left) + ", " + std::to_string(g.width) +
                       "}");
    for (int g : glyphs) gl.push_back(std::to_string(g));
    for (const KerningPair& k : kerning)
        kern.push_back("{" + std::to_string(k.size_index) + ", " + std::to_string(k.left) + ", " +
                       std::to_string(k.right) + ", " + std::to_string(k.x) + "}");
    for (int s : line_skips) skips.push_back(std::to_string(s));

    std::ostringstream out;
    // Names the font file without its folders, so the output does not depend on where the build
    // lies. A path without a slash stays whole, because npos + 1 is 0.
    out << "// Made by tools/face_metrics from " << face_path.substr(face_path.find_last_of('/') + 1)
        << " at build time; not edited by hand.\n"
        << "#include \"shared/face_metrics.h\"\n\nnamespace larnivo {\n\nnamespace {\n\n"
        << "const std::uint32_t kCodePoints[] = {\n    " << join(cps) << "};\n"
        << "const std::uint8_t kHasGlyph[] = {\n    " << join(owns) << "};\n"
        << "const std::uint16_t kSizes[] = {" << join(sz) << "};\n"
        << "const GlyphMetrics kRecords[] = {\n    " << join(recs) << "};\n"
        << "const std::uint16_t kGlyphs[] = {\n    " << join(gl) << "};\n";
    // C++ allows no array of length zero, so without kerning the array is left out and the
    // initialiser below passes nullptr with a count of 0.
    if (!kern.empty()) out << "const KerningPair kKerning[] = {\n    " << join(kern) << "};\n";
    out << "const std::uint16_t kLineSkips[] = {" << join(skips) << "};\n\n}  // namespace\n\n"
        << "const FaceMetrics& page_face_metrics() {\n"
        << "    static const FaceMetrics metrics{kCodePoints, " << code_points.size() << ", kHasGlyph, kSizes, "
        << size_list.size() << ", kRecords, kGlyphs, " << (kern.empty() ? "nullptr" : "kKerning") << ", "
        << kerning.size() << ", " << smallest << ", kLineSkips, " << line_skips.size() << "};\n"
        << "    return metrics;\n}\n\n}  // namespace larnivo\n";

    // Written beside and renamed into place: a failed run leaves no half file.
    const std::string temp = out_path + ".tmp";
    {
        // The inner block closes the file, and so flushes it, before the rename. Binary mode keeps
        // the line breaks as they are.
        std::ofstream file(temp, std::ios::binary);
        file << out.str();
        if (!file) return fail("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), out_path.c_str()) != 0) return fail("cannot write " + out_path);
    std::fprintf(stderr, "face_metrics: %zu characters, %zu sizes, %zu distinct glyph metrics, %zu kerning pairs\n",
                 code_points.size(), size_list.size(), records.size(), kerning.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}

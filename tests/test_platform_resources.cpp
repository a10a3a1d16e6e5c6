// Resource paths and the font chain, on real temporary directories holding
// real face files copied from the installed fonts under the candidate names.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/font_lookup.h"
#include "support/test_support.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "support/portable.h"

using namespace larnivo;

namespace fs = std::filesystem;
using namespace font_lookup;

namespace {

const fs::path kNanum = "/usr/share/fonts/truetype/nanum";
const fs::path kNotoCjk = "/usr/share/fonts/opentype/noto";

// SDL_ttf may return null when a face has no family name, and building a std::string from null is
// undefined, so that case becomes an empty text.
std::string family_of(const Font& font) {
    const char* name = TTF_FontFaceFamilyName(font.raw());
    return name ? name : "";
}

std::string style_of(const Font& font) {
    const char* name = TTF_FontFaceStyleName(font.raw());
    return name ? name : "";
}

// The family the chain ends with when no face file beside the program
// opens: the platform's installed UI family (Noto Sans CJK KR from
// fonts-noto-cjk on Linux, Malgun Gothic on Windows) when the system has
// it, else the built-in NanumGothic (Wine's font folder, for one, is empty).
std::string system_or_built_in_family() {
    // Follows the same lookup as the loader, so the expected family fits whatever fonts the
    // machine has.
    if (const auto face = find_installed_face(get_font_name())) {
        // The index picks the face inside a collection file; without it face 0 would be opened,
        // which may be another family. If opening fails, the function goes on to the built-in
        // name.
        auto font = Font::open_file(face->path, 30, face->index);
        if (font) return family_of(*font);
    }
    return "NanumGothic";
}

// The same relative path as the program builds it, with the platform's
// separator.
std::string native(const std::string& relative) {
    // Works on a copy, and on systems whose separator is already a slash the text comes back
    // unchanged.
    std::string out = relative;
    for (char& c : out)
        if (c == '/') c = path_separator();
    return out;
}

// Gives each test its own empty program folder, so a face placed by one test cannot change the
// candidates of another.
class FontChain : public ::testing::Test {
protected:
    void SetUp() override {
        base = testing_support::make_temp_dir("fonts");
        // put() copies without creating folders, so assets/fonts has to exist before a test places
        // a face there.
        fs::create_directories(base / "assets" / "fonts");
        // A fatal failure in SetUp keeps the test body from running, so a missing package is
        // reported by name and not as a failed copy.
        for (const char* f : {"NanumMyeongjo.ttf", "NanumBarunGothic.ttf", "NanumSquareR.ttf"})
            ASSERT_TRUE(fs::exists(kNanum / f)) << "fonts-nanum is missing " << f;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // copy_file throws if the target already exists, so each candidate name can be filled once per
    // test.
    void put(const char* face, const fs::path& relative) { fs::copy_file(kNanum / face, base / relative); }
    // The default family matters only when no candidate file decides the result; tests that expect
    // the system's family pass get_font_name() instead.
    std::unique_ptr<Font> load(const std::string& family = "notosanscjkkr", int size = 30) {
        return load_font_from(base.string(), family, size);
    }

    fs::path base;
};

}  // namespace

TEST_F(FontChain, PrimaryCandidateWinsOverEverythingElse) {
    // All three candidates are present with different faces, so only the order of the search can
    // decide which family comes out.
    put("NanumMyeongjo.ttf", "assets/fonts/malgun.ttf");
    put("NanumBarunGothic.ttf", "malgun.ttf");
    put("NanumSquareR.ttf", "NotoSansKR-VF.ttf");
    EXPECT_EQ(find_font_file(base.string()), join_path(base.string(), native("assets/fonts/malgun.ttf")));
    auto font = load();
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), "NanumMyeongjo");
    EXPECT_EQ(font->size(), 30);
}

TEST_F(FontChain, MalgunBesideTheProgramIsTheSecondCandidate) {
    put("NanumBarunGothic.ttf", "malgun.ttf");
    // The third candidate is there on purpose: it shows that the second is preferred and not
    // merely the only one left.
    put("NanumSquareR.ttf", "NotoSansKR-VF.ttf");
    auto font = load();
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), "NanumBarunGothic");
}

TEST_F(FontChain, NotoBesideTheProgramIsTheThirdCandidate) {
    put("NanumSquareR.ttf", "NotoSansKR-VF.ttf");
    auto font = load();
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), "NanumSquare");
}

TEST_F(FontChain, NotoUnderAssetsFontsIsNotACandidate) {
    put("NanumSquareR.ttf", "assets/fonts/NotoSansKR-VF.ttf");
    // The Noto file counts only directly beside the program, so the search finds nothing and
    // loading goes on to the installed family.
    EXPECT_EQ(find_font_file(base.string()), std::nullopt);
    auto font = load(get_font_name());
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), system_or_built_in_family());
}

TEST_F(FontChain, DirectoryNamedLikeTheFaceLeadsToTheSystemFamily) {
    // The search accepts whatever exists under the name, even a folder, which then cannot be
    // opened as a font.
    fs::create_directory(base / "assets/fonts/malgun.ttf");
    put("NanumBarunGothic.ttf", "malgun.ttf");
    EXPECT_EQ(find_font_file(base.string()), join_path(base.string(), native("assets/fonts/malgun.ttf")));
    auto font = load(get_font_name());
    ASSERT_TRUE(font);
    // Once the first existing candidate fails to open, the chain goes straight to the system
    // family; the valid malgun.ttf beside the program is not tried.
    EXPECT_EQ(family_of(*font), system_or_built_in_family());
    EXPECT_EQ(style_of(*font), "Regular");
}

TEST_F(FontChain, CorruptFirstCandidateSkipsTheValidSecond) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the font is loaded.
    std::ofstream(base / "assets/fonts/malgun.ttf") << "not a font file at all";
    put("NanumBarunGothic.ttf", "malgun.ttf");
    auto font = load(get_font_name());
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), system_or_built_in_family());
}

TEST_F(FontChain, DanglingLinkDoesNotCount) {
    // The link points to a file that does not exist. The search follows links, so it counts as
    // absent and the next candidate is used, unlike a file that exists but cannot be opened.
    if (!testing_support::try_create_symlink(base / "nowhere.ttf", base / "assets/fonts/malgun.ttf"))
        GTEST_SKIP() << "this system cannot make symbolic links";
    put("NanumBarunGothic.ttf", "malgun.ttf");
    EXPECT_EQ(find_font_file(base.string()), join_path(base.string(), "malgun.ttf"));
    auto font = load();
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), "NanumBarunGothic");
}

TEST_F(FontChain, LinkToAFaceCounts) {
    // The counterpart to the dangling link: the target exists, so the link is as good as a copied
    // file.
    if (!testing_support::try_create_symlink(kNanum / "NanumMyeongjo.ttf", base / "assets/fonts/malgun.ttf"))
        GTEST_SKIP() << "this system cannot make symbolic links";
    auto font = load();
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), "NanumMyeongjo");
}

TEST_F(FontChain, NothingPresentAndNoFamilyGivesTheBuiltInFaceAtTheSize) {
    // No family at all and an unknown family must both end at the built-in face.
    for (const std::string family : {"", "nosuchfamilyanywhere"}) {
        for (int size : {12, 28, 67, 120}) {
            auto font = load(family, size);
            ASSERT_TRUE(font) << family << " " << size;
            EXPECT_EQ(family_of(*font), "NanumGothic");
            EXPECT_EQ(font->size(), size);
            // Same metrics as the packaged face opened at that size.
            auto reference = Font::open_file((kNanum / "NanumGothic.ttf").string(), size);
            ASSERT_TRUE(reference);
            // Equal height and text width catch a face that reports the right name and size but
            // was opened with other data or scaling.
            EXPECT_EQ(font->height(), reference->height());
            EXPECT_EQ(font->measure("반대말 ABC"), reference->measure("반대말 ABC"));
            EXPECT_GT(font->measure("가"), 0);
        }
    }
}

TEST_F(FontChain, BuiltInFaceRendersHangul) {
    auto font = open_default_font(40);
    ASSERT_TRUE(font);
    EXPECT_TRUE(has_default_font());
    // Measuring can succeed with a placeholder glyph, so the test asks directly whether the face
    // contains the Hangul and the Latin character.
    EXPECT_TRUE(TTF_GlyphIsProvided32(font->raw(), U'반'));
    EXPECT_TRUE(TTF_GlyphIsProvided32(font->raw(), U'A'));
    SDL_Surface* image = font->render("반대말", Color{0, 0, 0});
    ASSERT_NE(image, nullptr);
    // Layout code relies on measure() before drawing, so the rendered image must have exactly that
    // width.
    EXPECT_EQ(image->w, font->measure("반대말"));
    // The surface returned by render() belongs to the caller and has to be freed here.
    SDL_FreeSurface(image);
}

TEST(FontFamily, FoldingKeepsLettersAndDigitsInLowerCase) {
    EXPECT_EQ(fold_family_name("Noto Sans CJK KR"), "notosanscjkkr");
    EXPECT_EQ(fold_family_name("Malgun Gothic"), "malgungothic");
    EXPECT_EQ(fold_family_name("Apple-Gothic"), "applegothic");
    // Underscore, dot and spaces drop out while the digit stays.
    EXPECT_EQ(fold_family_name("Noto_Sans.CJK KR 2"), "notosanscjkkr2");
    // Only ASCII letters and digits survive folding, so a name written wholly in Hangul becomes
    // empty, and an empty name matches no face.
    EXPECT_EQ(fold_family_name("나눔고딕"), "");
}

// The installed catalogue of Linux (fontconfig) holds the Debian packages'
// faces; Windows' font folders hold none of them.
#define SKIP_WITHOUT_DEBIAN_FONT_CATALOGUE()                                                   \
    if (!is_linux()) GTEST_SKIP() << "the installed faces here are not Debian's fonts-noto-cjk " \
                                     "and fonts-nanum"

TEST(FontFamily, CollectionFaceIsFoundAndOpenedByIndex) {
    // The skip must be a macro and not a helper function, because GTEST_SKIP returns from the
    // function it stands in.
    SKIP_WITHOUT_DEBIAN_FONT_CATALOGUE();
    const auto face = find_installed_face("notosanscjkkr");
    ASSERT_TRUE(face) << "fonts-noto-cjk is not installed";
    // A collection holds several faces in one file, so the path alone does not identify the Korean
    // one; the index is needed too.
    EXPECT_EQ(fs::path(face->path).extension(), ".ttc");
    // In the collection the Korean face is not the first one.
    EXPECT_NE(face->index, 0);
    auto font = Font::open_file(face->path, 30, face->index);
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(*font), "Noto Sans CJK KR");
    EXPECT_EQ(style_of(*font), "Regular");
    // Face 0 of the same file is another family.
    auto first = Font::open_file(face->path, 30, 0);
    ASSERT_TRUE(first);
    // Shows what would go wrong if the index were dropped when opening the file.
    EXPECT_NE(family_of(*first), "Noto Sans CJK KR");
}

TEST(FontFamily, NameMatchIgnoresCaseSpacesAndPunctuation) {
    SKIP_WITHOUT_DEBIAN_FONT_CATALOGUE();
    const auto a = find_installed_face("Noto Sans CJK KR");
    const auto b = find_installed_face("noto-sans-cjk-kr");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->path, b->path);
    EXPECT_EQ(a->index, b->index);
    // The whole folded name has to match; the beginning of "notosanscjkkr" is not enough.
    EXPECT_FALSE(find_installed_face("notosanscjk"));
    EXPECT_FALSE(find_installed_face(""));
}

TEST(FontFamily, RegularStyleIsChosenOverBold) {
    SKIP_WITHOUT_DEBIAN_FONT_CATALOGUE();
    const auto face = find_installed_face("NanumGothic");
    ASSERT_TRUE(face);
    // The bold face shares the family name, so the file name is what tells the two apart.
    EXPECT_EQ(fs::path(face->path).filename(), "NanumGothic.ttf");
}

TEST(FontFamily, DirectoryScanFindsRegularFacesAndCollectionIndexes) {
    // The scan reads the given folders itself and does not ask the installed catalogue, so this
    // test runs without the skip used above.
    const auto nanum = scan_font_directories({kNanum.string()}, "nanumgothic");
    ASSERT_TRUE(nanum);
    EXPECT_EQ(fs::path(nanum->path).filename(), "NanumGothic.ttf");
    const auto noto = scan_font_directories({kNotoCjk.string()}, "notosanscjkkr");
    ASSERT_TRUE(noto);
    EXPECT_EQ(fs::path(noto->path).filename(), "NotoSansCJK-Regular.ttc");
    if (is_linux()) {
        // On Linux the catalogue gives a second answer to compare with, so both ways must agree on
        // the face index.
        EXPECT_EQ(noto->index, find_installed_face("notosanscjkkr")->index);
    }
    // A family that is not in the folder gives no result, not the nearest face.
    EXPECT_FALSE(scan_font_directories({kNanum.string()}, "malgungothic"));
}

TEST(FontFamily, FolderScanRunsOncePerFamily) {
    // The installed fonts stay for the run: a second asking for the family
    // gives the first answer without reading the folder again.
    const fs::path dir = testing_support::make_temp_dir("fonts-once");
    fs::copy_file(kNanum / "NanumGothic.ttf", dir / "NanumGothic.ttf");
    const auto first = scan_font_directories_once({dir.string()}, "nanumgothic");
    ASSERT_TRUE(first);
    // With the file gone, a repeated answer can only come from the remembered result. It follows
    // that a font removed during the run is still reported by this function.
    fs::remove(dir / "NanumGothic.ttf");
    const auto again = scan_font_directories_once({dir.string()}, "nanumgothic");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path, first->path);
    EXPECT_FALSE(scan_font_directories({dir.string()}, "nanumgothic")) << "the plain scan reads the folder anew";
    fs::remove_all(dir);
}

TEST(Resources, PathsResolveBesideTheProgram) {
    const std::string dir = program_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::path(dir).is_absolute());
    // The ending separator is part of the contract: resource paths are formed by appending the
    // relative name directly.
    EXPECT_EQ(dir.back(), path_separator());
    // The test program lives in the build directory, beside the game.
    EXPECT_TRUE(fs::exists(fs::path(dir) / fs::path(LARNIVO_PROGRAM).filename()));
    // The relative part is appended as given, slashes included; only the font path constant below
    // uses the platform's separator.
    EXPECT_EQ(get_resource_path("assets/fonts/malgun.ttf"), dir + "assets/fonts/malgun.ttf");
    EXPECT_EQ(FONT_RELATIVE_PATH, native("assets/fonts/malgun.ttf"));
    EXPECT_EQ(get_font_path(), find_font_file(dir));
    const std::string sep(1, path_separator());
    EXPECT_EQ(join_path("/a/b", "c"), "/a/b" + sep + "c");
    // A slash at the end counts as a separator on every platform, so none is added even where the
    // native one differs.
    EXPECT_EQ(join_path("/a/b/", "c"), "/a/b/c");
    // A folder that already ends in the platform's separator gets no second one.
    EXPECT_EQ(join_path("a" + sep, "c"), "a" + sep + "c");
}

TEST(Resources, FamilyAskedForIsThePlatformsUiFamily) {
    // The names are in folded form already, lower case without spaces, as fold_family_name would
    // return them.
    const std::string expected = is_windows() ? "malgungothic" : is_macos() ? "applegothic" : "notosanscjkkr";
    EXPECT_EQ(get_font_name(), expected);
}

TEST(Resources, UiFontAlwaysOpensAtTheRequestedSize) {
    for (int size : {28, 40, 67}) {
        // Which family opens depends on the machine, so only the size and a usable text width are
        // checked.
        auto font = load_ui_font(size);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->size(), size);
        EXPECT_GT(font->measure("게임 안내"), 0);
    }
}

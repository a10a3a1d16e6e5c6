/*
 * Checks the tab-separated reader and the list splitter against a sample built into the program
 * and small hand-written texts. The first test ties the built-in sample to the fixture on disk, so
 * the rows and line numbers expected afterwards hold for that file too. Parsing keeps a list field
 * as one raw string, and split_list is a separate step that cuts it into items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/tsv_table.h"
#include "tsv_sample.h"
#include "tsv_sample_blanked.h"

namespace larnivo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(TsvTable, EmbeddedSampleHoldsTheFileByteForByte) {
    const std::filesystem::path file =
        std::filesystem::path(LARNIVO_SOURCE_DIR) / "tests" / "fixtures" / "tsv" / "sample.tsv";
    // Binary mode keeps the CRLF line ends and the byte order mark as stored; text mode on Windows
    // would turn CRLF into LF and spoil the comparison.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(std::string(TSV_SAMPLE), bytes.str());
}

TEST(TsvTable, ReadsTheSampleWithCommentsBlankLinesCrLfAndByteOrderMark) {
    const TsvTable table = parse_tsv(TSV_SAMPLE);
    EXPECT_EQ(table.header, (std::vector<std::string>{"level", "prompt", "answer", "distractors"}));
    EXPECT_EQ(table.rows, (Rows{{"1", "걱정", "근심", "기쁨, 바다,  하늘"},
                                {"2", "가끔", "때때로", "항상,늘,,언제나"},
                                {"3", "\"따옴표\"", "백슬래시\\", ")괄호("}}));
    EXPECT_EQ(table.line_numbers, (std::vector<int>{4, 6, 7}));
    EXPECT_EQ(table.column("answer"), 2u);
    EXPECT_THROW(table.column("meaning"), std::runtime_error);
}

// A table built in with its comment lines blanked reads as the file does,
// every row on its own line's number, for less.
TEST(TsvTable, BlankedCommentsKeepTheRowsAndTheirLineNumbers) {
    const std::string whole = TSV_SAMPLE, blanked = TSV_SAMPLE_BLANKED;
    EXPECT_LT(blanked.size(), whole.size());
    EXPECT_EQ(std::count(blanked.begin(), blanked.end(), '\n'), std::count(whole.begin(), whole.end(), '\n'));
    const TsvTable a = parse_tsv(whole), b = parse_tsv(blanked);
    EXPECT_EQ(b.header, a.header);
    EXPECT_EQ(b.rows, a.rows);
    EXPECT_EQ(b.line_numbers, a.line_numbers);
}

TEST(TsvTable, RefusesRowsOfAnotherWidthNamingTheLine) {
    struct Case {
        const char* text;
        const char* message_part;
    };
    const Case cases[] = {
        {"a\tb\n1\t2\n3\n", "line 3"},
        {"a\tb\n1\t2\t3\n", "line 2"},
        {"# only a comment\n\n", "no header"},
        {"", "no header"},
    };
    for (const Case& c : cases) {
        try {
            parse_tsv(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
        }
    }
}

TEST(TsvTable, SplitsListsDroppingSpacesAndEmptyItems) {
    struct Case {
        const char* field;
        std::vector<std::string> items;
    };
    // Spaces go before the empty test, so " , " gives two blank pieces and no items.
    const Case cases[] = {
        {"기쁨, 바다,  하늘", {"기쁨", "바다", "하늘"}},
        {"항상,늘,,언제나", {"항상", "늘", "언제나"}},
        {"", {}},
        {" , ", {}},
        {"하나", {"하나"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_list(c.field), c.items) << c.field;
    EXPECT_EQ(split_list("가/나 / 다", '/'), (std::vector<std::string>{"가", "나", "다"}));
}

}  // namespace
}  // namespace larnivo

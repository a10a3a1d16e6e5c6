/*
 * Checks where content_table takes its text from: the built-in text when there is some, otherwise
 * the named file in the given directory, otherwise a std::runtime_error. The fixture gives each
 * test its own directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "shared/content_table.h"

namespace larnivo {
namespace {

namespace fs = std::filesystem;

struct DownloadedTables : ::testing::Test {
    // The test name is part of the path, so tests of this fixture with the same seed do not share
    // files.
    fs::path dir = fs::temp_directory_path() / ("larnivo-tables-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // Binary mode stops newline translation, and the temporary stream closes at the end of the
        // statement, so the file is complete before it is read.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST_F(DownloadedTables, TheBuiltInTextWinsOverAFile) {
    write("items.tsv", "from the page\n");
    EXPECT_EQ(content_table("built in\n", "items.tsv", dir.string()), "built in\n");
}

TEST_F(DownloadedTables, AProgramBuiltWithoutTheTableReadsTheDownloadedFileWhole) {
    // Longer than one read, with CR LF and Korean kept byte for byte.
    std::string text = "낱말\t답\r\n";
    while (text.size() < 10000) text += "크다\t작다\r\n";
    write("items.tsv", text);
    EXPECT_EQ(content_table("", "items.tsv", dir.string()), text);
}

TEST_F(DownloadedTables, ATableNeitherBuiltInNorDownloadedIsAnErrorNamingIt) {
    try {
        // An exception of another type is not caught below, and GoogleTest then reports the test
        // as failed.
        content_table("", "proverbs.tsv", dir.string());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("proverbs.tsv"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace larnivo

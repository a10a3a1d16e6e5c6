// The append that never loses a row: header only for a new file, a record
// whole or absent, and where it goes when its directory or file cannot take
// it.
#include "shared/durable_append.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>


#include "shared/session_row.h"
#include "support/temp_dir.h"

using namespace larnivo;

namespace fs = std::filesystem;

namespace {

const std::string kFile = session_file_name("mirdal_59_antonym");
const std::string kHeader = session_header();
// The stopped game of the session file's worked example.
const std::string kRow =
    "mirdal_59_antonym,stopped,2025-03-14T10:02:11,2025-03-14T10:03:40,89,ko,0,5,2,0,0,5\r\n";

class DurableAppendTest : public TempDirTest {
protected:
    // Appends `record` to kFile in `dir`, falling back to `fallback`
    // (root/fallback when not given); gives where it went.
    std::string append(const fs::path& dir, const std::string& record = kRow, const fs::path& fallback = {}) {
        AppendTarget target;
        target.dir = dir.string();
        target.fallback_dir = fallback.empty() ? (root / "fallback").string() : fallback.string();
        target.file_name = kFile;
        target.app_part = "mirdal_59_antonym";
        return append_record_with_fallback(target, kHeader, record);
    }

    // What the append printed on standard error.
    std::string append_capturing_stderr(const fs::path& dir, const std::string& record = kRow,
                                        const fs::path& fallback = {}, std::string* landed = nullptr) {
        testing::internal::CaptureStderr();
        std::string where = append(dir, record, fallback);
        if (landed) *landed = where;
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(DurableAppendTest, HeaderOnlyWhenTheFileIsNew) {
    struct Case {
        const char* name;
        bool exists;
        std::string before;
        std::string expected;
    };
    const std::string other = "a;b\nkept \"as\" is,\xEC\x95\x88\r\nno newline at end";
    const Case cases[] = {
        {"new", false, "", kHeader + kRow},
        {"empty", true, "", kRow},
        {"other", true, other, other + kRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = root / c.name;
        fs::create_directories(dir);
        if (c.exists) write_whole_file(dir / kFile, c.before);
        EXPECT_EQ(append(dir), (dir / kFile).string());
        EXPECT_EQ(read_whole_file(dir / kFile), c.expected);
    }
}

TEST_F(DurableAppendTest, RowGoesToTheFallbackWithOneLineOnStderr) {
    // Each case yields the log directory to use and the path that must stay as it was.
    struct Case {
        const char* name;
        std::function<std::pair<fs::path, fs::path>()> prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"directory cannot be created",
         [this] {
             fs::path dir = uncreatable_dir("mkdir");
             return std::make_pair(dir, dir.parent_path());
         },
         "cannot create directory"},
        {"file cannot be opened",
         [this] {
             fs::path dir = root / "open";
             fs::create_directories(dir / kFile);  // the CSV path is a directory
             return std::make_pair(dir, dir / kFile);
         },
         "cannot open"},
        {"disk full",
         [this] {
             fs::path dir = root / "full";
             fs::create_directories(dir);
             fs::create_symlink("/dev/full", dir / kFile);
             return std::make_pair(dir, dir);
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "disk full" && !fs::exists("/dev/full")) continue;
        auto [dir, untouched] = c.prepare();
        auto snapshot = [](const fs::path& p) {
            std::string s;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return read_whole_file(p);
            for (auto& e : fs::recursive_directory_iterator(p, ec)) s += e.path().string() + "\n";
            return s;
        };
        const std::string before = snapshot(untouched);
        fs::path fallback = root / (std::string("fallback-") + c.name);

        std::string where;
        const std::string err = append_capturing_stderr(dir, kRow, fallback / "nested", &where);

        const fs::path landed = fallback / "nested" / kFile;
        EXPECT_EQ(read_whole_file(landed), kHeader + kRow);
        EXPECT_EQ(where, landed.string());
        EXPECT_EQ(count_line_feeds(err), 1u) << err;
        EXPECT_EQ(err.back(), '\n');
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find(dir.string()), std::string::npos) << err;
        EXPECT_NE(err.find(landed.string()), std::string::npos) << err;
        EXPECT_EQ(snapshot(untouched), before);

        // The next row joins the same fallback file, without a second header.
        EXPECT_EQ(count_line_feeds(append_capturing_stderr(dir, kRow, fallback / "nested")), 1u);
        EXPECT_EQ(count_line_feeds(read_whole_file(landed)), 3u);
    }
}

TEST_F(DurableAppendTest, BothFailingPutsTheRowOnStderr) {
    fs::path dir = uncreatable_dir("primary");
    fs::path fallback = root / "fallback-file";
    write_whole_file(fallback, "x");
    std::string where = "unset";
    const std::string err = append_capturing_stderr(dir, kRow, fallback / "deeper", &where);

    EXPECT_EQ(count_line_feeds(err), 1u) << err;
    EXPECT_NE(err.find(kRow.substr(0, kRow.size() - 2)), std::string::npos) << err;
    EXPECT_NE(err.find("not saved"), std::string::npos) << err;
    EXPECT_EQ(where, "");
    EXPECT_EQ(read_whole_file(fallback), "x");

    // A row with a quoted line break still yields one line on stderr.
    const std::string two_lines = csv_record({"mirdal_59_antonym", "two\nlines"});
    EXPECT_EQ(count_line_feeds(append_capturing_stderr(dir, two_lines, fallback / "deeper")), 1u);
}

// A write that stops part-way (a disk that fills up during the write) must
// not leave half a record behind.
TEST_F(DurableAppendTest, PartialWriteIsCutBackAndTheRowGoesToTheFallback) {
    fs::path dir = root / "logs";
    fs::create_directories(dir);
    const std::string earlier = kHeader + std::string(1000, 'x') + "\r\n";
    write_whole_file(dir / kFile, earlier);

    fail_appends_after(10);  // room for 10 bytes of the row only
    testing::internal::CaptureStderr();
    const std::string where = append(dir);
    const std::string err = testing::internal::GetCapturedStderr();
    fail_appends_after(-1);

    EXPECT_EQ(read_whole_file(dir / kFile), earlier);
    const fs::path landed = root / "fallback" / kFile;
    EXPECT_EQ(read_whole_file(landed), kHeader + kRow);
    EXPECT_EQ(where, landed.string());
    EXPECT_EQ(count_line_feeds(err), 1u) << err;
    EXPECT_NE(err.find((dir / kFile).string()), std::string::npos) << err;
}

// A new file whose first write fails is removed, so the next row that
// creates it still starts with the header.
TEST_F(DurableAppendTest, NewFileThatCouldNotBeWrittenIsRemoved) {
    fs::path dir = root / "logs";
    fs::path fallback = root / "fallback";
    fs::create_directories(fallback);
    write_whole_file(fallback / kFile, "");  // exists: takes the row without a header

    fail_appends_after(static_cast<long long>(kHeader.size()) + 10);  // the header fits, the row does not
    testing::internal::CaptureStderr();
    const std::string where = append(dir, kRow, fallback);
    const std::string err = testing::internal::GetCapturedStderr();
    fail_appends_after(-1);

    EXPECT_FALSE(fs::exists(dir / kFile));
    EXPECT_EQ(read_whole_file(fallback / kFile), kRow);
    EXPECT_EQ(where, (fallback / kFile).string());
    EXPECT_EQ(count_line_feeds(err), 1u) << err;

    append(dir, kRow, fallback);
    EXPECT_EQ(read_whole_file(dir / kFile), kHeader + kRow);
}

}  // namespace

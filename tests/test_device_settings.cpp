/*
 * Checks the key=value settings file through DeviceSettings and the free functions that parse and
 * format its text. Each case works under the temporary root, calls set or prepares the file by
 * hand, then compares get with the bytes on disk. A second object on the same path stands for the
 * next run.
 */
#include "shared/device_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

namespace larnivo {
namespace {

class DeviceSettingsTest : public TempDirTest {
protected:
    std::filesystem::path file() const { return root / DEVICE_SETTINGS_FILE; }
};

TEST_F(DeviceSettingsTest, AMissingFileHoldsNothingAndASetIsReadBackByTheNextRun) {
    {
        DeviceSettings settings(file());
        EXPECT_FALSE(settings.get("title").has_value());
        ASSERT_TRUE(settings.set("title", "synonym"));
        ASSERT_TRUE(settings.set("speech", "on"));
        ASSERT_TRUE(settings.set("title", "proverb"));
    }
    // Lines come out in key order, not in the order they were set, and the second title replaced
    // the first.
    EXPECT_EQ(read_whole_file(file()), "speech=on\ntitle=proverb\n");
    EXPECT_FALSE(std::filesystem::exists(root / "larnivo_settings.txt.tmp"));
    const DeviceSettings next(file());
    EXPECT_EQ(next.get("title"), "proverb");
    EXPECT_EQ(next.get("speech"), "on");
}

TEST_F(DeviceSettingsTest, ADamagedFileKeepsTheLinesItCanRead) {
    // One defect per line: a CR before the newline, bytes that are not UTF-8, no separator, a key
    // with capitals and a space, and an empty key. The last line has no newline and must still be
    // read.
    write_whole_file(file(), "title=synonym\r\n\xff\xfe garbage\nno equals sign\nBad Key=x\n=empty\nspeech=on");
    const DeviceSettings settings(file());
    EXPECT_EQ(settings.get("title"), "synonym");
    EXPECT_EQ(settings.get("speech"), "on");
    EXPECT_FALSE(settings.get("Bad Key").has_value());
}

TEST_F(DeviceSettingsTest, RefusesKeysAndValuesThatWouldBreakTheFile) {
    DeviceSettings settings(file());
    ASSERT_TRUE(settings.set("title", "antonym"));
    // Keys here fail for being empty or for holding a capital, a space or an equals sign. Values
    // fail for a line break or a CR, as "two\nlines" would spill into a second line.
    const std::map<std::string, std::string> refused{
        {"", "x"}, {"Title", "x"}, {"ti tle", "x"}, {"a=b", "x"}, {"title", "two\nlines"}, {"title", "cr\r"}};
    for (const auto& [key, value] : refused) EXPECT_FALSE(settings.set(key, value)) << key << " / " << value;
    EXPECT_EQ(read_whole_file(file()), "title=antonym\n");
    EXPECT_EQ(settings.get("title"), "antonym");
}

TEST_F(DeviceSettingsTest, AFileThatCannotBeWrittenKeepsTheChoiceForThisRunAndLosesNothingStored) {
    // The parent folder is never created, so writing fails, and set must not create it either.
    const std::filesystem::path missing_folder = root / "not_made" / DEVICE_SETTINGS_FILE;
    DeviceSettings settings(missing_folder);
    EXPECT_FALSE(settings.set("title", "synonym"));
    // A false result from set means only that nothing was stored; the value still holds in memory.
    EXPECT_EQ(settings.get("title"), "synonym");
    EXPECT_FALSE(std::filesystem::exists(root / "not_made"));
}

TEST_F(DeviceSettingsTest, ATemporaryFileLeftByAnInterruptedRunIsReplaced) {
    write_whole_file(file(), "title=synonym\n");
    // The leftover has a cut-off title, so reading it by mistake would show up in the next get.
    write_whole_file(root / "larnivo_settings.txt.tmp", "title=half wri");
    DeviceSettings settings(file());
    EXPECT_EQ(settings.get("title"), "synonym");
    ASSERT_TRUE(settings.set("speech", "off"));
    EXPECT_EQ(read_whole_file(file()), "speech=off\ntitle=synonym\n");
    EXPECT_FALSE(std::filesystem::exists(root / "larnivo_settings.txt.tmp"));
}

TEST(DeviceSettingsText, FormatAndParseAgree) {
    // The value "a=b c" contains the separator, so x_1=a=b c must be split at its first equals
    // sign only.
    const std::map<std::string, std::string> values{{"speech", "off"}, {"title", "antonym"}, {"x_1", "a=b c"}};
    EXPECT_EQ(parse_settings(format_settings(values)), values);
}

}  // namespace
}  // namespace larnivo

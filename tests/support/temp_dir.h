// A fixture with a private temporary directory, removed afterwards, and the
// file helpers the session-file tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "portable.h"

inline std::string read_whole_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_whole_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::size_t count_line_feeds(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (c == '\n');
    return n;
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override { root = testing_support::make_temp_dir("log"); }
    void TearDown() override {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root, ec);
    }

    // A directory path that cannot be created, whoever runs the test and
    // wherever: under a read-only parent where its permission holds (an
    // ordinary user on Linux or macOS); where it does not (root ignores it,
    // and Windows has no such bit for folders), the path runs through a
    // regular file instead.
    std::filesystem::path uncreatable_dir(const std::string& name) {
        namespace fs = std::filesystem;
        fs::path parent = root / (name + "-readonly");
        fs::create_directory(parent);
        fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        std::error_code ec;
        if (!fs::create_directory(parent / "probe", ec) && ec) return parent / "session_logs";
        fs::remove(parent / "probe", ec);
        fs::path file = root / (name + "-file");
        write_whole_file(file, "not a directory\n");
        return file / "session_logs";
    }

    std::filesystem::path root;
};

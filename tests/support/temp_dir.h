// A fixture with a private temporary directory, removed afterwards, and the
// file helpers the session-file tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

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
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/larnivo-log-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root = templ;
    }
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

    // A directory path that cannot be created, whoever runs the test: under a
    // read-only parent for an ordinary user; root ignores permission bits, so
    // there the path runs through a regular file instead.
    std::filesystem::path uncreatable_dir(const std::string& name) {
        namespace fs = std::filesystem;
        if (geteuid() != 0) {
            fs::path parent = root / (name + "-readonly");
            fs::create_directory(parent);
            fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
            return parent / "session_logs";
        }
        fs::path file = root / (name + "-file");
        write_whole_file(file, "not a directory\n");
        return file / "session_logs";
    }

    std::filesystem::path root;
};

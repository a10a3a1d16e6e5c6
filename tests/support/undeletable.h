// A file that cannot be deleted while this object lives, whoever runs the
// test: on Linux the file is made immutable (root included; ext4, XFS and
// Btrfs keep the flag), else its folder loses its write permission (an
// ordinary user on Linux or macOS), and on Windows the file is held open
// without delete sharing. `held()` says whether one of these took.
#pragma once

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#endif

namespace testing_support {

class UndeletableFile {
public:
    explicit UndeletableFile(std::filesystem::path file) : file_(std::move(file)) {
#ifdef _WIN32
        handle_ = CreateFileW(file_.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
#ifdef __linux__
        immutable_ = set_immutable(true);
        if (immutable_) {
            held_ = true;
            return;
        }
#endif
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec, ec);
        // Root ignores the permission: then nothing holds the file.
        if (!ec && access(file_.parent_path().c_str(), W_OK) != 0) held_ = locked_folder_ = true;
        else release_folder();
#endif
    }
    ~UndeletableFile() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
#ifdef __linux__
        if (immutable_) set_immutable(false);
#endif
        if (locked_folder_) release_folder();
#endif
    }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    bool held() const { return held_; }

private:
#ifndef _WIN32
    void release_folder() {
        std::error_code ec;
        std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
#endif
#ifdef __linux__
    bool set_immutable(bool on) {
        const int fd = open(file_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }
    bool immutable_ = false;
#endif
    std::filesystem::path file_;
    bool held_ = false;
    bool locked_folder_ = false;
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

}  // namespace testing_support

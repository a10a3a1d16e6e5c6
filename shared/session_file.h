// The few file operations that appending a session row needs, and the local
// calendar, one implementation per platform (session_file_posix.cpp,
// session_file_windows.cpp).
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>

namespace session_file {

// Opens for appending: a new file (failing with EEXIST when one is there),
// or an existing one. A descriptor, or -1 with errno set.
int create_new(const std::filesystem::path& path);
int open_existing(const std::filesystem::path& path);
bool size(int fd, long long& bytes);
// Bytes written (possibly fewer than asked), or -1 with errno set.
long long write(int fd, const char* data, std::size_t n);
// Pushes what was written through the system's caches to the disk.
int sync(int fd);
int truncate(int fd, long long bytes);
int close(int fd);

// The local calendar date and time of a moment; false when the system
// cannot tell.
bool local_calendar(std::time_t t, std::tm& out);

}  // namespace session_file

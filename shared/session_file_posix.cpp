// Session file operations on Linux, macOS and in the browser build.
#include "session_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace session_file {

// O_EXCL makes the existence check and the creation one step; O_APPEND sends each write to the
// file's current end.
int create_new(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}
// Without O_CREAT a missing file fails with ENOENT instead of being created.
int open_existing(const std::filesystem::path& p) { return ::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC); }
bool size(int fd, long long& bytes) {
    // bytes is left untouched when fstat fails.
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    bytes = st.st_size;
    return true;
}
long long write(int fd, const char* data, std::size_t n) { return ::write(fd, data, n); }
int sync(int fd) { return ::fsync(fd); }
int truncate(int fd, long long bytes) { return ::ftruncate(fd, static_cast<off_t>(bytes)); }
int close(int fd) { return ::close(fd); }

// localtime_r fills the caller's struct, not a static buffer shared between threads.
bool local_calendar(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

}  // namespace session_file

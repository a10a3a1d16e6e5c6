// Session file operations on Windows, through the C runtime's descriptors:
// paths go in as wide strings, so folders with Hangul names work.
#include "session_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace session_file {

int create_new(const std::filesystem::path& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
int open_existing(const std::filesystem::path& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT);
}
bool size(int fd, long long& bytes) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) return false;
    bytes = st.st_size;
    return true;
}
long long write(int fd, const char* data, std::size_t n) {
    // _write takes an unsigned count; a longer row is written in parts.
    const unsigned chunk = n > 0x40000000u ? 0x40000000u : static_cast<unsigned>(n);
    return _write(fd, data, chunk);
}
// _commit is FlushFileBuffers on the descriptor's handle: the row is on the
// disk, not only in the system's cache, before the file is closed.
int sync(int fd) { return _commit(fd); }
int truncate(int fd, long long bytes) { return _chsize_s(fd, bytes) == 0 ? 0 : -1; }
int close(int fd) { return _close(fd); }

bool local_calendar(std::time_t t, std::tm& out) { return localtime_s(&out, &t) == 0; }

}  // namespace session_file

// Durable appends on Windows, through the C runtime's descriptors: paths as
// wide strings, binary mode so that CR LF stays as it is written, and
// _commit (FlushFileBuffers underneath) before the file is closed.
#include "durable_file.h"

#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

namespace larnivo {

namespace durable_file {

namespace {
int opened(int fd, Handle& handle) {
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}

// _read and _write take an unsigned count; a session file is far smaller
// than 1 GB anyway.
unsigned chunk_of(std::size_t length) {
    return length > 0x40000000u ? 0x40000000u : static_cast<unsigned>(length);
}

// The result of _read or _write as a count and an errno value.
int counted(int n, std::size_t& count) {
    if (n < 0) return errno;
    count = static_cast<std::size_t>(n);
    return 0;
}
}  // namespace

int create_new(const std::filesystem::path& path, Handle& handle) {
    return opened(_wopen(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE),
                  handle);
}

int open_existing(const std::filesystem::path& path, Handle& handle) {
    return opened(_wopen(path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT), handle);
}

int open_for_reading(const std::filesystem::path& path, Handle& handle) {
    return opened(_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT), handle);
}

int size_of(Handle handle, std::int64_t& size) {
    struct _stat64 st;
    if (_fstat64(handle, &st) != 0) return errno;
    size = static_cast<std::int64_t>(st.st_size);
    return 0;
}

int write_some(Handle handle, const char* data, std::size_t length, std::size_t& written) {
    written = 0;
    return counted(_write(handle, data, chunk_of(length)), written);
}

int read_some(Handle handle, char* data, std::size_t length, std::size_t& got) {
    got = 0;
    return counted(_read(handle, data, chunk_of(length)), got);
}

int sync(Handle handle) { return _commit(handle) == 0 ? 0 : errno; }

int truncate_to(Handle handle, std::int64_t size) { return _chsize_s(handle, size); }

void close(Handle handle) { _close(handle); }

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // MOVEFILE_WRITE_THROUGH: the call returns once the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

}  // namespace durable_file

}  // namespace larnivo

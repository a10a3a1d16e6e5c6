// Durable appends on POSIX systems and in the browser's in-memory file system.
#include "durable_file.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace larnivo {

namespace durable_file {

namespace {
// Must directly follow the open call, since another call could overwrite errno. On failure the
// handle is left untouched.
int opened(int fd, Handle& handle) {
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}
}  // namespace

int create_new(const std::filesystem::path& path, Handle& handle) {
    // O_APPEND makes each write land at the current end of the file. The process umask can narrow
    // the 0644 permissions.
    return opened(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644), handle);
}

int open_existing(const std::filesystem::path& path, Handle& handle) {
    // Without O_CREAT a vanished file gives ENOENT, which sends append_record back to create_new.
    return opened(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC), handle);
}

int open_for_reading(const std::filesystem::path& path, Handle& handle) {
    return opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC), handle);
}

int size_of(Handle handle, std::int64_t& size) {
    struct stat st;
    if (::fstat(handle, &st) != 0) return errno;
    size = static_cast<std::int64_t>(st.st_size);
    return 0;
}

int write_some(Handle handle, const char* data, std::size_t length, std::size_t& written) {
    written = 0;
    const ssize_t n = ::write(handle, data, length);
    if (n < 0) return errno;
    // The count may be below length; callers advance by it and call again for the rest.
    written = static_cast<std::size_t>(n);
    return 0;
}

int read_some(Handle handle, char* data, std::size_t length, std::size_t& got) {
    got = 0;
    const ssize_t n = ::read(handle, data, length);
    if (n < 0) return errno;
    // Zero bytes with a 0 result is how read_whole recognises the end of the file.
    got = static_cast<std::size_t>(n);
    return 0;
}

int sync(Handle handle) {
    if (::fsync(handle) == 0) return 0;
    const int err = errno;
    // EINVAL and ENOTSUP: this kind of file cannot be synchronised at all.
    if (err == EINVAL
#ifdef ENOTSUP
        || err == ENOTSUP
#endif
    )
        return 0;
    return err;
}

int truncate_to(Handle handle, std::int64_t size) {
    // After a cut, O_APPEND places the next write at the new end, so no gap appears.
    return ::ftruncate(handle, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

// The result of close is dropped; the writing callers sync beforehand and take their errors from
// that.
void close(Handle handle) { ::close(handle); }

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename works only within one file system and fails with EXDEV across two, so both paths must
    // share one.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace durable_file

}  // namespace larnivo

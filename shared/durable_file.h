// The few file operations a durable append (and the reading back of what
// it wrote) needs, one file per platform
// (durable_file_posix.cpp for Linux, macOS and the browser's in-memory file
// system; durable_file_windows.cpp). Every operation gives 0 on success and
// an errno value on failure, so that the portable code above it decides
// what a failure means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace larnivo {

namespace durable_file {

using Handle = int;

// Creates the file for appending, failing with EEXIST when it exists: the
// one race-free way to know whether this call made it.
int create_new(const std::filesystem::path& path, Handle& handle);
// Opens an existing file for appending (ENOENT when it is gone).
int open_existing(const std::filesystem::path& path, Handle& handle);
// Opens an existing file for reading, in binary (CR LF stays as it is).
int open_for_reading(const std::filesystem::path& path, Handle& handle);
int size_of(Handle handle, std::int64_t& size);
// Writes up to `length` bytes at the end; `written` says how many went.
// May write fewer than asked; EINTR means nothing was written, try again.
int write_some(Handle handle, const char* data, std::size_t length, std::size_t& written);
// Reads up to `length` bytes from the current position; `got` is 0 at the
// end of the file. EINTR means nothing was read, try again.
int read_some(Handle handle, char* data, std::size_t length, std::size_t& got);
// Brings what was written to the storage device before it returns. A file
// system that cannot do that (a pipe, an in-memory file system) is no error.
int sync(Handle handle);
int truncate_to(Handle handle, std::int64_t size);
void close(Handle handle);
// Puts the file `from` in the place of `to`, replacing `to` if it exists, in
// one step: a reader sees the old file or the new one, never a mix.
int replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace durable_file

}  // namespace larnivo

// Test helpers that behave the same on Linux, macOS and Windows: temporary
// folders, environment variables and symbolic links.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

// A new, empty folder under the system's temporary folder, named
// larnivo-<tag>-<random>. create_directory fails on a name that exists, so
// two tests never share one.
inline std::filesystem::path make_temp_dir(const std::string& tag) {
    static std::mt19937_64 rng{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = base / ("larnivo-" + tag + "-" + std::to_string(rng() % 1000000000));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
        if (ec) throw std::runtime_error("cannot create a folder in " + base.string() + ": " + ec.message());
    }
    throw std::runtime_error("no free temporary folder name in " + base.string());
}

// Sets (or, given nothing, removes) an environment variable of this process.
inline void set_env(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable from the C runtime's and the
    // process's environment alike.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
#endif
}

inline std::optional<std::string> get_env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

// Sets an environment variable for the life of a scope, then puts the
// earlier value (or its absence) back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)), saved_(get_env(name_)) {
        set_env(name_, value);
    }
    ~ScopedEnv() { set_env(name_, saved_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Makes `link` a symbolic link to `target`; false where the system cannot
// (Windows without the right to make links, Wine), for the test to skip.
inline bool try_create_symlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    return !ec && std::filesystem::is_symlink(std::filesystem::symlink_status(link, ec));
}

}  // namespace testing_support

/*
 * Gives a table's whole text, from the built-in copy when it is not empty and otherwise from the
 * file, read as raw bytes.
 */
#include "content_table.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace larnivo {

std::string content_table(const char* built_in, const std::string& name, const std::string& dir) {
    if (built_in && *built_in) return built_in;
    const std::string path = dir + "/" + name;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw std::runtime_error("the table " + name + " is neither built in nor downloaded");
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // fread returns 0 at the end and on an error alike; this keeps a partly read table from being
    // returned.
    if (std::ferror(file.get())) throw std::runtime_error("the table " + name + " could not be read");
    return text;
}

}  // namespace larnivo

// Small text operations the screens and the flow share.
#pragma once

#include <utility>
#include <string>
#include <vector>

namespace larnivo {

// `pattern` with every "{name}" replaced by the value given for that name;
// any other text, an unknown name included, stays as it is. Values are not
// read again, so a value holding braces stays as given.
std::string fill_text(const std::string& pattern, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace larnivo

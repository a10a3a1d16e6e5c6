// Whether a stored code's text shows the code itself: the whole text, or one
// of its '$'-separated fields. A salt or hash written in hex or base64 holds
// any four digits somewhere by chance (about one time in seven hundred for a
// hex salt and hash), so a plain substring search would fail now and then.
#pragma once

#include <string_view>

namespace testing_support {

inline bool stored_text_shows_code(std::string_view stored, std::string_view code) {
    if (stored == code) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = stored.find('$', start);
        if (stored.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == code)
            return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

}  // namespace testing_support

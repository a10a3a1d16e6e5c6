// Small text operations the screens and the flow share.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Lines of `text` at each line feed; the feed that ends the text adds none.
std::vector<std::string> split_lines(const std::string& text);

// `pattern` with "{0}", "{1}", ... replaced by the numbers in that order;
// any other text, an unknown index included, stays as it is.
std::string fill_text(const std::string& pattern, std::initializer_list<long long> numbers);

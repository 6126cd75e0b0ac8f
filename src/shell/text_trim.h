#pragma once

#include <string>
#include <string_view>

namespace vantor::shell {

// Removes leading and trailing blanks (spaces only; tabs and other white space stay).
inline std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace vantor::shell

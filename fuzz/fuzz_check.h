#pragma once
// What a fuzz target does when a property fails: says what and on which input, then aborts so
// libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace vantor::fuzzing {

[[noreturn]] inline void fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty())
        std::fprintf(stderr, "  with: \"%.*s\"\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void require(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) fail(what, detail);
}

inline bool isDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "-"? digits, then a point and exactly `decimals` digits when decimals > 0: a figure as the
// number patterns write it.
inline bool hasShape(std::string_view s, std::size_t decimals) {
    if (s.starts_with('-')) s.remove_prefix(1);
    if (decimals == 0) return isDigits(s);
    const std::size_t point = s.find('.');
    return point != std::string_view::npos && isDigits(s.substr(0, point)) && s.size() - point - 1 == decimals &&
           isDigits(s.substr(point + 1));
}

}  // namespace vantor::fuzzing

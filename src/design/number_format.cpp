#include "design/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "seams/fault.h"

namespace vantor {
namespace {

struct Pattern {
    int decimals;
    bool optionalLast;  // the last decimal is shown only when it is not zero
    bool trailingPoint;
};

Pattern parsePattern(std::string_view pattern) {
    if (pattern == "#0") return {0, false, false};
    if (pattern == "#0.") return {0, false, true};
    if (pattern == "#0.00") return {2, false, false};
    if (pattern == "#0.000") return {3, false, false};
    if (pattern == "#0.00#") return {3, true, false};
    if (pattern == "0.0#") return {2, true, false};
    throw std::invalid_argument("unknown number pattern: " + std::string(pattern));
}

// |value| rounded half away from zero to `decimals` places, as the digits of value x 10^decimals.
// Works on the 15-significant-digit decimal form, so 2.675 rounds to 2.68 as a user expects.
std::string roundedDigits(double magnitude, int decimals) {
    if (magnitude == 0.0) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    std::string digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // value = digits x 10^(exponent - 14); keep digits down to 10^-decimals.
    const int shift = exponent - 14 + decimals;
    if (shift >= 0) return digits + std::string(static_cast<std::size_t>(shift), '0');
    const int drop = -shift;
    if (drop > static_cast<int>(digits.size())) return "0";
    std::string kept = digits.substr(0, digits.size() - static_cast<std::size_t>(drop));
    const bool roundUp = digits[digits.size() - static_cast<std::size_t>(drop)] >= '5';
    if (kept.empty()) kept = "0";
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(0, "1");
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    const auto firstNonZero = kept.find_first_not_of('0');
    return firstNonZero == std::string::npos ? "0" : kept.substr(firstNonZero);
}

}  // namespace

std::string formatNumber(double value, std::string_view patternText) {
    const Pattern pattern = parsePattern(patternText);
    if (!std::isfinite(value)) throw Fault::overflow();
    std::string digits = roundedDigits(std::fabs(value), pattern.decimals);
    const auto width = static_cast<std::size_t>(pattern.decimals) + 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    std::string text = value < 0 ? "-" : "";
    const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(pattern.decimals);
    text += digits.substr(0, integerDigits);
    if (pattern.decimals > 0) {
        std::string fraction = digits.substr(integerDigits);
        if (pattern.optionalLast && fraction.back() == '0') fraction.pop_back();
        text += '.' + fraction;
    }
    if (pattern.trailingPoint) text += '.';
    return text;
}

}  // namespace vantor

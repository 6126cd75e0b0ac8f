// The number patterns on arbitrary values, checked against a slow reference that rounds the
// printed 15-digit decimal form as text. The first byte picks the pattern; eight more bytes are
// a double's bits, any other length is a text read leniently (which reaches decimal ties).

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "design/conversions.h"
#include "design/number_format.h"
#include "fuzz_check.h"
#include "seams/fault.h"

using namespace vantor;
using vantor::fuzzing::require;

namespace {

struct PatternShape {
    const char* text;
    int decimals;
    bool optionalLast;
    bool trailingPoint;
};

constexpr std::array<PatternShape, 6> kPatterns{{{"#0", 0, false, false},
                                                 {"#0.", 0, false, true},
                                                 {"#0.00", 2, false, false},
                                                 {"#0.000", 3, false, false},
                                                 {"#0.00#", 3, true, false},
                                                 {"0.0#", 2, true, false}}};

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string reference(double value, const PatternShape& p) {
    std::string digits = "0";
    if (value != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde±x
        const std::string printed(buf);
        const std::size_t e = printed.find('e');
        const std::string significand = printed.substr(0, 1) + printed.substr(2, e - 2);  // 15 digits
        const int exponent = std::atoi(printed.c_str() + e + 1);
        // Digits kept: those down to the 10^-decimals place.
        const int keep = exponent + 1 + p.decimals;
        if (keep >= 15) {
            digits = significand + std::string(static_cast<std::size_t>(keep - 15), '0');
        } else if (keep >= 0) {
            digits = keep == 0 ? "0" : significand.substr(0, static_cast<std::size_t>(keep));
            if (significand[static_cast<std::size_t>(keep)] >= '5') increment(digits);
        }
        const std::size_t nonZero = digits.find_first_not_of('0');
        digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
    }
    const auto width = static_cast<std::size_t>(p.decimals) + 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    const std::size_t whole = digits.size() - static_cast<std::size_t>(p.decimals);
    std::string out = value < 0 ? "-" : "";
    out += digits.substr(0, whole);
    if (p.decimals > 0) {
        std::string fraction = digits.substr(whole);
        if (p.optionalLast && fraction.back() == '0') fraction.pop_back();
        out += "." + fraction;
    }
    if (p.trailingPoint) out += ".";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const PatternShape& pattern = kPatterns[data[0] % kPatterns.size()];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    double value = 0.0;
    if (rest.size() == sizeof value)
        std::memcpy(&value, rest.data(), sizeof value);
    else
        value = lenientReal(rest);

    if (!std::isfinite(value)) {
        try {
            formatNumber(value, pattern.text);
        } catch (const Fault& f) {
            require(f.number() == fault::kOverflow, "a value that is not finite formats as an overflow", rest);
            return 0;
        }
        vantor::fuzzing::fail("a value that is not finite was formatted", rest);
    }
    const std::string text = formatNumber(value, pattern.text);
    const std::string expected = reference(value, pattern);
    if (text != expected) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", value);
        vantor::fuzzing::fail("pattern result differs from the text rounding",
                              std::string(number) + " with " + pattern.text + ": got " + text + ", expected " + expected);
    }
    return 0;
}

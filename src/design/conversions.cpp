#include "design/conversions.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "design/int16_math.h"
#include "seams/fault.h"

namespace vantor {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the canonical text built below with the C locale's rules, whatever the user's locale.
double parseCanonical(const std::string& canonical) {
    double value = 0.0;
    const auto* first = canonical.data();
    const auto* last = first + canonical.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on range errors: tell overflow from underflow.
        const auto e = canonical.find_first_of("eE");
        const bool tiny = e != std::string::npos && canonical[e + 1] == '-';
        const bool negative = canonical.front() == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    (void)ptr;
    return value;
}

// Reads "[sign] digits [. digits] [e [sign] digits]" from `text`, skipping blanks anywhere when
// `blanksInside` is set. Returns the canonical text and how far it read.
struct Scan {
    std::string canonical;
    std::size_t end = 0;
    bool hasDigits = false;
};

Scan scanNumber(std::string_view text, bool blanksInside) {
    Scan s;
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') s.canonical += '-';
        ++i;
        if (blanksInside) skip();
    }
    bool seenPoint = false;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c)) {
            s.canonical += c;
            s.hasDigits = true;
            ++i;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            if (!s.hasDigits) s.canonical += '0';  // from_chars wants a digit before the point
            s.canonical += '.';
            ++i;
        } else if (blanksInside && isBlank(c)) {
            ++i;
        } else {
            break;
        }
    }
    if (s.hasDigits && i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        const auto skipAt = [&] {
            while (blanksInside && j < text.size() && isBlank(text[j])) ++j;
        };
        skipAt();
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        skipAt();
        bool expDigits = false;
        while (j < text.size() && (isDigit(text[j]) || (blanksInside && isBlank(text[j])))) {
            if (isDigit(text[j])) {
                exponent += text[j];
                expDigits = true;
            }
            ++j;
        }
        if (expDigits) {
            s.canonical += exponent;
            i = j;
        }
    }
    s.end = i;
    return s;
}

std::optional<double> parseStrict(std::string_view text) {
    const Scan s = scanNumber(text, false);
    if (!s.hasDigits) return std::nullopt;
    std::size_t i = s.end;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    return parseCanonical(s.canonical);
}

// Most texts are plain numbers such as "7.50": read them in place. Anything the general scan
// treats differently (blanks, a sign, a "d" exponent, a range error) takes the general way.
std::optional<double> lenientPlainNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    if (!isDigit(first) && !(first == '.' && text.size() > 1 && isDigit(text[1]))) return std::nullopt;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    if (ptr != text.data() + text.size()) {
        const char next = *ptr;
        if (isBlank(next) || next == 'e' || next == 'E' || next == 'd' || next == 'D') return std::nullopt;
    }
    return value;
}

}  // namespace

double lenientReal(std::string_view text) {
    if (const auto plain = lenientPlainNumber(text)) return *plain;
    const Scan s = scanNumber(text, true);
    if (!s.hasDigits) return 0.0;
    return parseCanonical(s.canonical);
}

std::int16_t roundToInt16(double value) {
    if (std::isnan(value)) throw Fault::overflow();
    const double rounded = std::nearbyint(value);  // the default rounding mode: ties to even
    if (rounded < -32768.0 || rounded > 32767.0) throw Fault::overflow();
    return static_cast<std::int16_t>(rounded);
}

std::int16_t strictInteger(std::string_view text) {
    const auto value = parseStrict(text);
    if (!value) throw Fault::typeMismatch();
    return roundToInt16(*value);
}

double strictReal(std::string_view text) {
    const auto value = parseStrict(text);
    if (!value) throw Fault::typeMismatch();
    return checkedReal(*value);
}

}  // namespace vantor

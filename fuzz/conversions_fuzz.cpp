// The three text-to-number conversions on arbitrary text: none may crash, each fails only
// in its documented ways, and the three agree where their domains meet.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "design/conversions.h"
#include "fuzz_check.h"
#include "seams/fault.h"

using namespace vantor;
using vantor::fuzzing::require;

namespace {

bool sameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

struct Outcome {
    std::optional<double> value;
    int fault = 0;
};

template <class Conversion>
Outcome attempt(Conversion conversion, std::string_view text) {
    try {
        return {static_cast<double>(conversion(text)), 0};
    } catch (const Fault& f) {
        require(f.number() == fault::kTypeMismatch || f.number() == fault::kOverflow,
                "a strict conversion fails only as type mismatch or overflow", text);
        return {std::nullopt, f.number()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double lenient = lenientReal(text);
    require(!std::isnan(lenient), "lenient real never gives NaN", text);
    // Leading blanks are skipped; a blank in front also moves the text off the plain-number path.
    require(sameDouble(lenient, lenientReal(" " + std::string(text))), "a leading blank changes the lenient value",
            text);

    const Outcome real = attempt(strictReal, text);
    const Outcome integer = attempt(strictInteger, text);

    if (real.value) {
        require(std::isfinite(*real.value), "strict real gives a finite value", text);
        require(sameDouble(*real.value, lenient), "lenient and strict real differ on a whole-number text", text);
        std::optional<std::int16_t> expected;
        try {
            expected = roundToInt16(*real.value);
        } catch (const Fault&) {
        }
        require(expected.has_value() == integer.value.has_value(), "strict integer fails exactly when rounding does",
                text);
        if (expected) require(*integer.value == *expected, "strict integer is the rounded strict real", text);
        if (!expected) require(integer.fault == fault::kOverflow, "an out-of-range integer is an overflow", text);
    } else if (real.fault == fault::kTypeMismatch) {
        require(integer.fault == fault::kTypeMismatch, "a text that is no number is no integer either", text);
    } else {
        require(integer.fault == fault::kOverflow, "a number beyond a double is beyond 16 bits", text);
    }

    if (integer.value) {
        require(*integer.value >= -32768 && *integer.value <= 32767, "strict integer in 16-bit range", text);
        require(std::abs(*integer.value - lenient) <= 0.5, "strict integer is within a half of the number", text);
    }
    return 0;
}

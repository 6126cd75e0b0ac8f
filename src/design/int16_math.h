#pragma once
// 16-bit signed arithmetic as the pipe sizes are computed; a result out of range is an overflow.

#include <cmath>
#include <cstdint>
#include <limits>

#include "seams/fault.h"

namespace vantor {

inline std::int16_t checkedInt16(long value) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw Fault::overflow();
    return static_cast<std::int16_t>(value);
}
inline std::int16_t add16(std::int16_t a, std::int16_t b) { return checkedInt16(long{a} + b); }
inline std::int16_t sub16(std::int16_t a, std::int16_t b) { return checkedInt16(long{a} - b); }
inline std::int16_t mul16(std::int16_t a, std::int16_t b) { return checkedInt16(long{a} * b); }

// A floating-point result that is infinite or not a number is an overflow. The caller has
// already stored the value when it checks, so a stored value survives the fault.
inline double checkedReal(double value) {
    if (!std::isfinite(value)) throw Fault::overflow();
    return value;
}

// Division of doubles: x / 0 is a division by zero, 0 / 0 an overflow.
inline double divide(double numerator, double denominator) {
    if (denominator == 0.0) {
        if (numerator == 0.0 || std::isnan(numerator)) throw Fault::overflow();
        throw Fault::divisionByZero();
    }
    return checkedReal(numerator / denominator);
}

}  // namespace vantor
